// LevelButtonsScroll: the main menu's strip of level cards. It builds one card (the LevelButton
// prefab) per level of the play order, centres the strip on the current level whenever the menu
// starts to show, ticks as it scrolls, and comes to rest on whole cards: its viewport holds an odd
// number of cards, so the current one can sit in the middle with none cut at the edges.
//
// It also owns the cards' pictures (LevelPictureCache): read or drawn a few per frame, the cards
// in sight first, while the menu is shown; in a window, the rest are made beforehand at a small
// budget so the first opening finds them ready.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"
#include "game/ui/LevelPictures.h"

#include <SDL.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hk {

class RectTransform;
class ScrollRect;
class View;

class LevelButtonsScroll : public Component {
public:
    static inline LevelButtonsScroll* instance = nullptr;
    static constexpr int32_t TicksPerLevelButton = 5;

    static constexpr float SnapSpeed = 120.0f;   // canvas units a second under which the strip settles on a card
    static constexpr float SnapRate = 14.0f;     // per second: how quickly it settles
    static constexpr double ShownBudgetMs = 4.0;  // picture work a frame while the menu is in sight
    static constexpr int32_t CardsPerFrame = 8;   // cards made a frame before the menu first shows

    RectTransform* contentTransform = nullptr; // the cards' parent
    std::string buttonPrefab = "LevelButton";
    float cardWidth = 176.0f;    // canvas units
    float spacing = 24.0f;       // between cards
    float edgeMargin = 24.0f;    // kept free at each side of the screen
    int32_t maxVisibleCards = 9; // odd

    // Centres the strip on the current level.
    void SetScrollValue();
    // The horizontal local position (centre) of the card of `level`; 0 without one.
    float GetLevelScrollPosition(int32_t level) const;
    void OnScrollValueChanged(Vec2 position);
    void OnMainMenuShowStarted();

    float TickScrollValueDelta() const { return tickScrollValueDelta; }
    int32_t VisibleCards() const { return visibleCards; }
    // The picture of a level for its card; null while not ready.
    SDL_Texture* Picture(int32_t levelScene, bool grey);
    const LevelPictureCache* Pictures() const { return pictures.get(); }

    static void Reflect(Fields<LevelButtonsScroll>& f);
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void BuildButtons(int32_t count);
    // Sizes the viewport to the odd number of whole cards the screen has room for.
    void FitViewport();
    void PlaceCards();
    void OnLanguageChanged();
    void Settle();
    float Pitch() const { return cardWidth + spacing; }

    ScrollRect* scrollRect = nullptr;
    View* menuView = nullptr;
    std::unique_ptr<LevelPictureCache> pictures;
    bool built = false;          // every card made and the strip laid out
    int32_t nextCardLevel = 1;   // the level whose card is made next
    uint64_t lateUpdates = 0;
    float prevScrollValue = 0.0f;
    float tickScrollValueDelta = 0.0f;
    int32_t visibleCards = 5;
    int32_t cardCount = 0;
    bool centreAgain = false;
    bool placedMirrored = false;
    std::vector<RectTransform*> cards; // children of the content, owned by the scene
    int languageSubscription = 0;
    int showSubscription = 0;
    int valueSubscription = 0;
};

} // namespace hk
