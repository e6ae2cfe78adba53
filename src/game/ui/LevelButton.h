// LevelButton: one card of the main menu's strip; it shows whether its level is locked (grey, a
// padlock, no caption colour), open, current (the yellow frame and caption) or passed (a mark),
// and starts it. LevelPicture draws the card's picture of its level.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"
#include "engine/ui/Graphic.h"

#include <cstdint>

namespace hk {

class Text;

class LevelButton : public Component {
public:
    static constexpr Color YellowColor{1.0f, 0.85f, 0.25f, 1.0f}; // the current level
    static constexpr Color WhiteColor{1.0f, 1.0f, 1.0f, 1.0f};

    int32_t level = 1;
    int32_t levelScene = 0;
    Graphic* screenshotImage = nullptr;
    Graphic* outlineImage = nullptr;
    GameObject* lockObject = nullptr;
    GameObject* passedObject = nullptr; // the mark of a passed level
    Text* levelText = nullptr;
    GameObject* bestObject = nullptr; // the level's best time on its picture, shown once it has one
    Text* bestText = nullptr;

    int32_t Level() const { return level; }
    int32_t LevelScene() const { return levelScene; }
    bool Locked() const;

    void UpdateButton();
    void OnMainMenuShow() { UpdateButton(); }
    // Every enabled card redraws at once: the developer options call it after unlocking or locking
    // every level, so the strip shows it without being reopened.
    static void UpdateAllButtons();
    void OnLevelButtonClick();

    static void Reflect(Fields<LevelButton>& f);
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Task Press();
    int showSubscription = 0;
};

// Marks the level strip for the level editor; it does nothing in the running game.
class LevelsEditorSetup : public Component {
public:
    static void Reflect(Fields<LevelsEditorSetup>&) {}
};

// The picture of a level, as LevelButtonsScroll's picture cache holds it; drawn grey while
// `grayscale` is on. Nothing is drawn until the picture is ready.
class LevelPicture : public Graphic {
public:
    int32_t levelScene = 0;

    static void Reflect(Fields<LevelPicture>& f);
    void Draw(SDL_Renderer* renderer) override;
};

} // namespace hk
