// The main menu ("MainMenu"): the strip of level buttons, the settings and quit buttons. Like the
// in-level menus it blocks itself at the first press and tells the level flow what was chosen;
// the menus that follow it (settings, quit) unblock it when they close.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/data/Registry.h"

namespace hk {

class CanvasGroup;
class ScrollRect;

class MainMenu : public Component {
public:
    static inline MainMenu* instance = nullptr;
    static inline Event<> ShowStarted;

    static constexpr float FreeDeceleration = 0.135f;
    static constexpr float BlockedDeceleration = 0.0001f; // inertia stops almost at once

    static void Block();
    // After `delay` seconds of unscaled time when positive, even while the game is paused.
    static void Unblock(float delay);

    void BlockMainMenu();
    void UnblockMainMenu();
    void BlockScroll();
    void UnblockScroll();
    void OnShowStarted();
    void OnSettingsButtonClick();
    void OnQuitButtonClick();

    static void Reflect(Fields<MainMenu>& f);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Task UnblockAfter(float delay);
    Task BlockThenSend(const char* eventName);
    void OnApplicationFocus(bool hasFocus);
    void SetDeceleration(float rate);

    CanvasGroup* canvasGroup = nullptr;
    ScrollRect* scrollRect = nullptr;
    int focusSubscription = 0;
};

} // namespace hk
