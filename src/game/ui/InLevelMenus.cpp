#include "game/ui/InLevelMenus.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/audio/AudioManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/SolutionGhost.h"
#include "game/flow/TimeManager.h"
#include "game/input/LevelPointer.h"
#include "game/flow/Delay.h"
#include "game/ui/MainMenu.h"
#include "game/ui/Views.h"

namespace hk {

namespace {

void SetPointerInput(CanvasGroup* group, bool on)
{
    if (group) group->SetPointerInput(on);
}

} // namespace

// ---- GameMenu ----

void GameMenu::Reflect(Fields<GameMenu>& f)
{
    f.Method("OnPauseButtonDown", &GameMenu::OnPauseButtonDown);
    f.Method("OnPauseButtonUp", &GameMenu::OnPauseButtonUp);
    f.Method("OnPauseButtonClick", &GameMenu::OnPauseButtonClick);
    f.Method("BlockGameMenu", &GameMenu::BlockGameMenu);
}

void GameMenu::Awake() { canvasGroup = GetComponent<CanvasGroup>(); }

// The finger on the pause button must never fire the hook.
void GameMenu::OnPauseButtonDown() { LevelPointer::Deactivate(); }
void GameMenu::OnPauseButtonUp() { LevelPointer::Activate(); }
void GameMenu::OnPauseButtonClick() { PauseSequence(); }
void GameMenu::BlockGameMenu() { SetPointerInput(canvasGroup, false); }

Task GameMenu::PauseSequence()
{
    AudioManager::Play("ButtonClick");
    TimeManager::Pause();
    LevelPointer::Deactivate();
    BlockGameMenu();
    co_await Delay::ButtonClickAnimation();
    Views::Hide("GameMenu", true);
    AudioManager::Play("LevelsSlide");
    GameManager::SendEvent("PauseButton");
}

// ---- PauseMenu ----

void PauseMenu::Reflect(Fields<PauseMenu>& f)
{
    f.Method("OnContinueButtonClick", &PauseMenu::OnContinueButtonClick);
    f.Method("OnBackButtonClick", &PauseMenu::OnBackButtonClick);
    f.Method("OnRestartButtonClick", &PauseMenu::OnRestartButtonClick);
    f.Method("OnMainMenuButtonClick", &PauseMenu::OnMainMenuButtonClick);
    f.Method("OnSkipButtonClick", &PauseMenu::OnSkipButtonClick);
    f.Method("OnWatchButtonClick", &PauseMenu::OnWatchButtonClick);
    f.Method("BlockPauseMenu", &PauseMenu::BlockPauseMenu);
}

void PauseMenu::Awake() { canvasGroup = GetComponent<CanvasGroup>(); }

void PauseMenu::BlockPauseMenu() { SetPointerInput(canvasGroup, false); }
void PauseMenu::OnContinueButtonClick() { Continue(); }
void PauseMenu::OnRestartButtonClick()
{
    AudioManager::Play("ButtonClick");
    HideThenSend("RestartButton");
}

void PauseMenu::OnMainMenuButtonClick()
{
    AudioManager::Play("ButtonClick");
    HideThenSend("MenuButton");
}

void PauseMenu::OnWatchButtonClick()
{
    AudioManager::Play("ButtonClick");
    SolutionGhost::Request();
    HideThenSend("RestartButton");
}

void PauseMenu::OnSkipButtonClick()
{
    AudioManager::Play("ButtonClick");
    HideThenSend("SkipButton");
}

Task PauseMenu::Continue()
{
    BlockPauseMenu();
    AudioManager::Play("ButtonClick");
    co_await Delay::ButtonClickAnimation();
    Views::Hide("PauseMenu", true);
    GameManager::SendEvent("ContinueButton");
}

Task PauseMenu::HideThenSend(const char* eventName)
{
    BlockPauseMenu();
    co_await Delay::ButtonClickAnimation();
    Views::Hide("PauseMenu", true);
    co_await Delay::HideViewAnimation();
    GameManager::SendEvent(eventName);
}

// ---- PauseButtonImage ----

void PauseButtonImage::Reflect(Fields<PauseButtonImage>& f)
{
    f.Field("image", &PauseButtonImage::image);
    f.Field("skipSprite", &PauseButtonImage::skipSprite);
    f.Method("UpdateButtonImage", &PauseButtonImage::UpdateButtonImage);
}

void PauseButtonImage::Awake() { startedSubscription = GameManager::LevelStarted.Subscribe(this, &PauseButtonImage::UpdateButtonImage); }
void PauseButtonImage::OnDestroy() { GameManager::LevelStarted.Unsubscribe(startedSubscription); }

void PauseButtonImage::UpdateButtonImage()
{
    if (skipSprite) skipSprite->SetActive(true);
    if (image && image != skipSprite) image->SetActive(false);
}

HK_REGISTER_COMPONENT(GameMenu);
HK_REGISTER_COMPONENT(PauseMenu);
HK_REGISTER_COMPONENT(PauseButtonImage);

} // namespace hk
