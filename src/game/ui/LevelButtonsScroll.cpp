#include "game/ui/LevelButtonsScroll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/loc/Localization.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/View.h"
#include "game/audio/AudioManager.h"
#include "game/progress/LevelsManager.h"
#include "game/ui/LevelButton.h"
#include "game/ui/MainMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hk {

void LevelButtonsScroll::Reflect(Fields<LevelButtonsScroll>& f)
{
    f.Field("contentTransform", &LevelButtonsScroll::contentTransform);
    f.Field("buttonPrefab", &LevelButtonsScroll::buttonPrefab);
    f.Field("cardWidth", &LevelButtonsScroll::cardWidth);
    f.Field("spacing", &LevelButtonsScroll::spacing);
    f.Field("edgeMargin", &LevelButtonsScroll::edgeMargin);
    f.Field("maxVisibleCards", &LevelButtonsScroll::maxVisibleCards);
    f.Method("SetScrollValue", &LevelButtonsScroll::SetScrollValue);
}

void LevelButtonsScroll::Awake()
{
    instance = this;
    scrollRect = GetComponent<ScrollRect>();
    menuView = gameObject().GetComponentInParent<View>();
    if (RectMask2D* mask = gameObject().GetComponentInChildren<RectMask2D>(true)) mask->SetEnabled(true);
    if (cardWidth <= 0.0f || spacing < 0.0f || maxVisibleCards < 1) {
        Log::Error("Object '" + gameObject().name + "': LevelButtonsScroll: cardWidth must be positive, spacing not negative, maxVisibleCards at least 1");
        cardWidth = std::max(cardWidth, 1.0f);
        spacing = std::max(spacing, 0.0f);
        maxVisibleCards = std::max(maxVisibleCards, 1);
    }
    // A notch of the mouse wheel moves one card: a smaller step would settle back where it was.
    if (scrollRect) scrollRect->scrollSensitivity = Pitch() / ScrollRect::WheelStep;
    const int32_t levels = std::max(LevelsManager::MaxLevel(), 1);
    tickScrollValueDelta = 1.0f / static_cast<float>(levels) / static_cast<float>(TicksPerLevelButton);
    showSubscription = MainMenu::ShowStarted.Subscribe(this, &LevelButtonsScroll::OnMainMenuShowStarted);
    placedMirrored = Loc::IsRightToLeft();
    languageSubscription = Loc::Changed.Subscribe(this, &LevelButtonsScroll::OnLanguageChanged);
    if (scrollRect) valueSubscription = scrollRect->ValueChanged.Subscribe(this, &LevelButtonsScroll::OnScrollValueChanged);
}

void LevelButtonsScroll::OnDestroy()
{
    MainMenu::ShowStarted.Unsubscribe(showSubscription);
    Loc::Changed.Unsubscribe(languageSubscription);
    if (scrollRect) scrollRect->ValueChanged.Unsubscribe(valueSubscription);
    // The textures go with the renderer they belong to, which is still alive now.
    if (pictures) pictures->Release();
    if (instance == this) instance = nullptr;
}

// One card per level of the play order, named after its scene, in play order: the next `count`
// of them (all that are left when negative); the strip is laid out once the last one is made.
void LevelButtonsScroll::BuildButtons(int32_t count)
{
    if (built) return;
    if (!contentTransform || !LevelsManager::instance) {
        Log::Error("Object '" + gameObject().name + "': LevelButtonsScroll needs its contentTransform and the level catalogue");
        built = true;
        return;
    }
    const int32_t levels = LevelsManager::MaxLevel();
    for (; nextCardLevel <= levels && count != 0; ++nextCardLevel, --count) {
        const int32_t level = nextCardLevel;
        const int32_t scene = LevelsManager::GetLevelScene(level);
        nlohmann::json card = {
            {"prefab", buttonPrefab},
            {"name", "LevelButton" + std::to_string(scene)},
            {"overrides", {{{"path", ""}, {"components", {{"LevelButton", {{"level", level}, {"levelScene", scene}}}}}}}}};
        std::string error;
        GameObject* made = SceneLoader::InstantiateJson(gameObject().scene(), card, &contentTransform->transform(), &error);
        if (!made) {
            Log::Error("Level strip: the " + buttonPrefab + " prefab for level " + std::to_string(level) + ": " + error);
            continue;
        }
        cards.push_back(made->GetComponent<RectTransform>());
    }
    if (nextCardLevel <= levels) return;
    built = true;
    cardCount = levels;
    std::vector<int32_t> scenes;
    for (int32_t level = 1; level <= cardCount; ++level) scenes.push_back(LevelsManager::GetLevelScene(level));
    contentTransform->ApplyAnchorPreset("left");
    contentTransform->pivot = {0.0f, 0.5f};
    contentTransform->sizeDelta.x = static_cast<float>(cardCount) * Pitch();
    PlaceCards();
    pictures = std::make_unique<LevelPictureCache>(std::move(scenes));
}

// Level 1 first in reading order: at the left, or at the right in a right-to-left language.
void LevelButtonsScroll::PlaceCards()
{
    const bool mirrored = Loc::IsRightToLeft();
    const float content = static_cast<float>(cardCount) * Pitch();
    for (size_t i = 0; i < cards.size(); ++i) {
        RectTransform* rt = cards[i];
        if (!rt) continue;
        rt->ApplyAnchorPreset("left");
        rt->pivot = {0.0f, 0.5f};
        rt->sizeDelta.x = cardWidth;
        const float left = spacing * 0.5f + static_cast<float>(i) * Pitch();
        rt->anchoredPosition = {mirrored ? content - left - cardWidth : left, 0.0f};
    }
}

void LevelButtonsScroll::OnLanguageChanged()
{
    const bool wasMirrored = placedMirrored;
    placedMirrored = Loc::IsRightToLeft();
    if (wasMirrored == placedMirrored) return;
    PlaceCards();
    SetScrollValue();
}

void LevelButtonsScroll::FitViewport()
{
    RectTransform* rt = GetComponent<RectTransform>();
    const Canvas* canvas = rt ? rt->OwningCanvas() : nullptr;
    if (!rt || !canvas || canvas->Size().x <= 0) return;
    const float room = canvas->Size().x - 2.0f * edgeMargin;
    int32_t n = std::clamp(static_cast<int32_t>(std::floor(room / Pitch())), 1, std::max(maxVisibleCards, 1));
    if (n % 2 == 0) --n;
    n = std::max(n, 1);
    if (n != visibleCards || std::abs(rt->sizeDelta.x - static_cast<float>(n) * Pitch()) > 0.01f) {
        visibleCards = n;
        rt->sizeDelta.x = static_cast<float>(n) * Pitch();
    }
}

float LevelButtonsScroll::GetLevelScrollPosition(int32_t level) const
{
    if (!contentTransform || level < 1 || level > LevelsManager::MaxLevel()) return 0.0f;
    const std::string name = "LevelButton" + std::to_string(LevelsManager::GetLevelScene(level));
    for (Transform* child : contentTransform->transform().Children()) {
        if (child->gameObject.name != name) continue;
        const RectTransform* rt = child->gameObject.GetComponent<RectTransform>();
        return rt ? rt->anchoredPosition.x + rt->sizeDelta.x * (0.5f - rt->pivot.x) : 0.0f;
    }
    return 0.0f;
}

void LevelButtonsScroll::SetScrollValue()
{
    if (!scrollRect || !contentTransform) return;
    FitViewport();
    const float viewport = static_cast<float>(visibleCards) * Pitch();
    const float content = contentTransform->sizeDelta.x;
    const float x = GetLevelScrollPosition(LevelsManager::CurrentLevel());
    const float position = content > viewport ? std::clamp((x - viewport * 0.5f) / (content - viewport), 0.0f, 1.0f) : 0.0f;
    scrollRect->StopMovement();
    contentTransform->anchoredPosition.x = -position * std::max(content - viewport, 0.0f);
    prevScrollValue = position;
}

void LevelButtonsScroll::OnMainMenuShowStarted()
{
    BuildButtons(-1); // what the frames before have not made yet
    SetScrollValue();
    // A hidden menu is not laid out: until the strip has been placed once at its new size, the
    // scroll view would clamp the position against the old one, so it is set again after it.
    centreAgain = true;
    // The cards in sight first, from the current one outwards.
    std::vector<int32_t> near;
    const int32_t current = std::max(LevelsManager::CurrentLevel(), 1);
    for (int32_t d = 0; d <= visibleCards; ++d) {
        for (int32_t level : {current - d, current + d}) {
            if (level >= 1 && level <= LevelsManager::MaxLevel() && (d > 0 || level == current))
                near.push_back(LevelsManager::GetLevelScene(level));
        }
    }
    if (pictures) pictures->Prioritise(near);
    // Keys and gamepads start from the current level's card: Enter plays it, the arrows move on.
    if (EventSystem* events = EventSystem::current) {
        const int32_t index = current - 1;
        if (index >= 0 && index < static_cast<int32_t>(cards.size()) && cards[index]) {
            if (Selectable* card = cards[index]->gameObject().GetComponent<Selectable>()) events->SetSelected(card);
        }
    }
}

void LevelButtonsScroll::OnScrollValueChanged(Vec2 position)
{
    if (std::abs(position.x - prevScrollValue) > tickScrollValueDelta) {
        AudioManager::Play("ScrollTick");
        prevScrollValue = position.x;
    }
}

// At rest the strip shows whole cards: once a flick has slowed down, it glides to the nearest.
void LevelButtonsScroll::Settle()
{
    if (!scrollRect || !contentTransform || scrollRect->Dragging()) return;
    if (std::abs(scrollRect->Velocity().x) > SnapSpeed) return;
    const float pitch = Pitch();
    const float span = std::max(contentTransform->sizeDelta.x - static_cast<float>(visibleCards) * pitch, 0.0f);
    const float offset = -contentTransform->anchoredPosition.x;
    const float target = std::clamp(std::round(offset / pitch) * pitch, 0.0f, span);
    if (std::abs(target - offset) < 0.25f) {
        if (target != offset) contentTransform->anchoredPosition.x = -target;
        return;
    }
    scrollRect->StopMovement();
    const float step = std::min(1.0f, Time::unscaledDeltaTime * SnapRate);
    contentTransform->anchoredPosition.x = -(offset + (target - offset) * std::max(step, 0.05f));
}

void LevelButtonsScroll::LateUpdate()
{
    // The cards are made a few a frame from the second frame on, not with the scene: a launch
    // goes to its level first, and its first frame waited for over a hundred prefab instances
    // that nobody sees before the menu opens (which makes any that are left at once).
    if (!built && ++lateUpdates > 1) BuildButtons(CardsPerFrame);
    FitViewport();
    if (centreAgain) {
        SetScrollValue();
        centreAgain = contentTransform && !contentTransform->LaidOut();
    }
    Settle();
    if (!pictures || pictures->Done()) return;
    // Only while the menu is in sight, the cards in view first: drawn ahead during play, a new
    // player's pictures took one 15 ms picture from every frame of the first level and held some
    // 30 MB of shapes drawn for them.
    if (menuView && menuView->IsVisible()) pictures->Work(Platform::Renderer(), ShownBudgetMs);
    if (pictures->Done()) {
        const LevelPictureCache::Stats& s = pictures->GetStats();
        char line[160];
        std::snprintf(line, sizeof line, "Level pictures: %d read in %.1f ms, %d drawn in %.1f ms, %d missing", s.loaded,
                      s.loadMilliseconds, s.made, s.makeMilliseconds, s.failed);
        Log::Info(line);
    }
}

SDL_Texture* LevelButtonsScroll::Picture(int32_t levelScene, bool grey) { return pictures ? pictures->Texture(levelScene, grey) : nullptr; }

HK_REGISTER_COMPONENT(LevelButtonsScroll);

} // namespace hk
