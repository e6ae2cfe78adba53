// LevelButton: one level of the main menu's strip; it shows whether its level is locked, open,
// current or passed, and starts it.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"

#include <cstdint>

namespace hk {

class Graphic;
class Text;

// One level of the strip: shows whether it is open and starts it.
class LevelButton : public Component {
public:
    static constexpr Color YellowColor{1.0f, 0.85f, 0.25f, 1.0f}; // the current level

    int32_t level = 1;
    int32_t levelScene = 0;
    Graphic* screenshotImage = nullptr;
    Graphic* outlineImage = nullptr;
    GameObject* lockObject = nullptr;
    Text* levelText = nullptr;

    int32_t Level() const { return level; }
    int32_t LevelScene() const { return levelScene; }

    void UpdateButton();
    void OnMainMenuShow() { UpdateButton(); }
    void OnLevelButtonClick();

    static void Reflect(Fields<LevelButton>& f);
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Task Press();
    int showSubscription = 0;
};

} // namespace hk
