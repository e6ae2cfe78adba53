#include "game/ui/LevelButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/flow/GameManager.h"
#include "game/progress/LevelsManager.h"
#include "game/ui/Delay.h"
#include "game/ui/MainMenu.h"

#include <string>

namespace hk {

// ---- LevelButton ----

void LevelButton::Reflect(Fields<LevelButton>& f)
{
    f.Field("level", &LevelButton::level);
    f.Field("levelScene", &LevelButton::levelScene);
    f.Field("screenshotImage", &LevelButton::screenshotImage);
    f.Field("outlineImage", &LevelButton::outlineImage);
    f.Field("lockObject", &LevelButton::lockObject);
    f.Field("levelText", &LevelButton::levelText);
    f.Method("UpdateButton", &LevelButton::UpdateButton);
    f.Method("OnMainMenuShow", &LevelButton::OnMainMenuShow);
    f.Method("OnLevelButtonClick", &LevelButton::OnLevelButtonClick);
}

void LevelButton::Start() { UpdateButton(); }

// Every show of the menu redraws the strip: the open and current levels may have changed.
void LevelButton::OnEnable() { showSubscription = MainMenu::ShowStarted.Subscribe(this, &LevelButton::UpdateButton); }
void LevelButton::OnDisable() { MainMenu::ShowStarted.Unsubscribe(showSubscription); }

void LevelButton::UpdateButton()
{
    const bool locked = level > LevelsManager::OpenLevel();
    if (screenshotImage) screenshotImage->grayscale = locked;
    if (outlineImage) outlineImage->grayscale = locked;
    if (lockObject) lockObject->SetActive(locked);
    const Color tint = level == LevelsManager::CurrentLevel() ? YellowColor : Color{1, 1, 1, 1};
    if (levelText) {
        levelText->color = tint;
        levelText->SetTerm("LEVEL_CAPTION", {std::to_string(level)});
    }
    if (outlineImage) outlineImage->color = tint;
}

void LevelButton::OnLevelButtonClick() { Press(); }

Task LevelButton::Press()
{
    if (level > LevelsManager::OpenLevel()) {
        AudioManager::Play("ButtonCancel");
        co_return;
    }
    MainMenu::Block();
    LevelsManager::SetCurrentLevel(level);
    AudioManager::Play("ButtonClick");
    co_await Delay::ButtonClickAnimation();
    GameManager::SendEvent("LevelButton");
}

HK_REGISTER_COMPONENT(LevelButton);

} // namespace hk
