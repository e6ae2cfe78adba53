// The menus of a running level: the overlay with the pause button ("GameMenu") and the pause menu
// ("PauseMenu"). They only animate, block their own input
// and tell the level flow what was chosen; the flow decides what happens next.
//
// Each menu blocks itself at the first press, so a double tap or a back key during its sequence
// cannot start a second one; the view manager unblocks it the next time the view is shown.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/data/Registry.h"

namespace hk {

class CanvasGroup;

class GameMenu : public Component {
public:
    void OnPauseButtonDown();
    void OnPauseButtonUp();
    void OnPauseButtonClick();
    void BlockGameMenu();

    static void Reflect(Fields<GameMenu>& f);
    void Awake() override;

private:
    Task PauseSequence();
    CanvasGroup* canvasGroup = nullptr;
};

class PauseMenu : public Component {
public:
    void OnContinueButtonClick();
    void OnBackButtonClick() { OnContinueButtonClick(); }
    void OnRestartButtonClick();
    void OnMainMenuButtonClick();
    void OnSkipButtonClick();
    // Restarts the level with its stored solution played by a ghost of the character.
    void OnWatchButtonClick();
    void BlockPauseMenu();

    static void Reflect(Fields<PauseMenu>& f);
    void Awake() override;

private:
    Task Continue();
    // Hides the menu, lets its animation finish, then tells the flow.
    Task HideThenSend(const char* eventName);
    CanvasGroup* canvasGroup = nullptr;
};

// The pause button's picture: at every level start it shows `skipSprite` (the pause sign with the
// badge that tells the menu behind it offers a skip) in place of `image`, the plain pause sign.
class PauseButtonImage : public Component {
public:
    GameObject* image = nullptr;
    GameObject* skipSprite = nullptr;

    void UpdateButtonImage();

    static void Reflect(Fields<PauseButtonImage>& f);
    void Awake() override;
    void OnDestroy() override;

private:
    int startedSubscription = 0;
};

} // namespace hk
