#include "game/ui/InLevelMenus.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/audio/AudioManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/TimeManager.h"
#include "game/input/LevelPointer.h"
#include "game/ui/Delay.h"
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

// ---- QuitMenu ----

void QuitMenu::Reflect(Fields<QuitMenu>& f)
{
    f.Method("OnYesButtonClick", &QuitMenu::OnYesButtonClick);
    f.Method("OnBackButtonClick", &QuitMenu::OnBackButtonClick);
    f.Method("BlockQuitMenu", &QuitMenu::BlockQuitMenu);
    f.Method("UnblockQuitMenu", &QuitMenu::UnblockQuitMenu);
}

void QuitMenu::Awake()
{
    instance = this;
    canvasGroup = GetComponent<CanvasGroup>();
}

void QuitMenu::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

void QuitMenu::BlockQuitMenu() { SetPointerInput(canvasGroup, false); }
void QuitMenu::UnblockQuitMenu() { SetPointerInput(canvasGroup, true); }

void QuitMenu::Block()
{
    if (instance) instance->BlockQuitMenu();
}

void QuitMenu::Unblock(float delay)
{
    if (!instance) return;
    if (delay > 0.0f)
        instance->UnblockAfter(delay);
    else
        instance->UnblockQuitMenu();
}

Task QuitMenu::UnblockAfter(float delay)
{
    co_await Delay::RealTime(delay);
    UnblockQuitMenu();
}

void QuitMenu::OnBackButtonClick() { Back(); }
void QuitMenu::OnYesButtonClick() { Quit(); }

Task QuitMenu::Back()
{
    BlockQuitMenu();
    AudioManager::Play("ButtonClick");
    co_await Delay::ButtonClickAnimation();
    Views::Hide("QuitMenu", true);
    co_await Delay::HideViewAnimation();
    MainMenu::Unblock(0.0f);
    GameManager::SendEvent("BackButton");
}

// The click sound is allowed to end before the window goes.
Task QuitMenu::Quit()
{
    BlockQuitMenu();
    AudioManager::Play("ButtonClick");
    co_await Delay::ButtonClickSound();
    Platform::RequestQuit(0);
}

HK_REGISTER_COMPONENT(GameMenu);
HK_REGISTER_COMPONENT(PauseMenu);
HK_REGISTER_COMPONENT(PauseButtonImage);
HK_REGISTER_COMPONENT(QuitMenu);

} // namespace hk
