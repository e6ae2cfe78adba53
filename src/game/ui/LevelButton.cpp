#include "game/ui/LevelButton.h"

#include "engine/core/GameObject.h"
#include "engine/render/RendererInfo.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/flow/GameManager.h"
#include "game/progress/BestTimes.h"
#include "game/progress/LevelsManager.h"
#include "game/flow/Delay.h"
#include "game/ui/LevelButtonsScroll.h"
#include "game/ui/MainMenu.h"

#include <string>
#include <vector>

namespace hk {

// ---- LevelButton ----

void LevelButton::Reflect(Fields<LevelButton>& f)
{
    f.Field("level", &LevelButton::level);
    f.Field("levelScene", &LevelButton::levelScene);
    f.Field("screenshotImage", &LevelButton::screenshotImage);
    f.Field("outlineImage", &LevelButton::outlineImage);
    f.Field("lockObject", &LevelButton::lockObject);
    f.Field("passedObject", &LevelButton::passedObject);
    f.Field("levelText", &LevelButton::levelText);
    f.Field("bestObject", &LevelButton::bestObject);
    f.Field("bestText", &LevelButton::bestText);
    f.Method("UpdateButton", &LevelButton::UpdateButton);
    f.Method("OnMainMenuShow", &LevelButton::OnMainMenuShow);
    f.Method("OnLevelButtonClick", &LevelButton::OnLevelButtonClick);
}

void LevelButton::Start() { UpdateButton(); }

namespace {
std::vector<LevelButton*>& Enabled()
{
    static std::vector<LevelButton*> buttons;
    return buttons;
}
} // namespace

// Every show of the menu redraws the strip: the open and current levels may have changed.
void LevelButton::OnEnable()
{
    showSubscription = MainMenu::ShowStarted.Subscribe(this, &LevelButton::UpdateButton);
    Enabled().push_back(this);
}

void LevelButton::OnDisable()
{
    MainMenu::ShowStarted.Unsubscribe(showSubscription);
    std::erase(Enabled(), this);
}

void LevelButton::UpdateAllButtons()
{
    for (LevelButton* b : Enabled()) b->UpdateButton();
}

bool LevelButton::Locked() const { return level > LevelsManager::OpenLevel(); }

void LevelButton::UpdateButton()
{
    const bool locked = Locked();
    if (auto* picture = dynamic_cast<LevelPicture*>(screenshotImage)) picture->levelScene = levelScene;
    if (screenshotImage) screenshotImage->grayscale = locked;
    if (outlineImage) outlineImage->grayscale = locked;
    if (lockObject) lockObject->SetActive(locked);
    if (passedObject) passedObject->SetActive(level < LevelsManager::OpenLevel());
    const Color tint = level == LevelsManager::CurrentLevel() ? YellowColor : WhiteColor;
    if (levelText) {
        levelText->color = tint;
        levelText->SetTerm("LEVEL_CAPTION", {std::to_string(level)});
    }
    if (outlineImage) outlineImage->color = tint;
    const std::optional<float> best = locked ? std::nullopt : BestTimes::Get(levelScene);
    if (bestObject) bestObject->SetActive(best.has_value());
    if (bestText && best) bestText->SetTerm("BEST_TIME", {BestTimes::Format(*best)});
}

void LevelButton::OnLevelButtonClick() { Press(); }

Task LevelButton::Press()
{
    if (Locked()) {
        AudioManager::Play("ButtonCancel");
        co_return;
    }
    MainMenu::Block();
    LevelsManager::SetCurrentLevel(level);
    AudioManager::Play("ButtonClick");
    co_await Delay::ButtonClickAnimation();
    GameManager::SendEvent("LevelButton");
}

// ---- LevelPicture ----

void LevelPicture::Reflect(Fields<LevelPicture>& f)
{
    ReflectGraphic(f);
    f.Field("levelScene", &LevelPicture::levelScene);
}

void LevelPicture::Draw(SDL_Renderer* renderer)
{
    const hk::Rect& r = ScreenRect();
    const Color c = DrawColor();
    if (c.a <= 0.0f || r.width <= 0 || r.height <= 0) return;
    SDL_Texture* t = LevelButtonsScroll::instance ? LevelButtonsScroll::instance->Picture(levelScene, grayscale) : nullptr;
    if (!t) return;
    SDL_SetTextureColorMod(t, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b));
    SDL_SetTextureAlphaMod(t, ColorByte(c.a));
    SDL_FRect dst{r.x, r.y, r.width, r.height};
    SDL_RenderCopyF(renderer, t, nullptr, &dst);
}

HK_REGISTER_COMPONENT(LevelButton);
HK_REGISTER_COMPONENT(LevelPicture);
HK_REGISTER_COMPONENT(LevelsEditorSetup);

} // namespace hk
