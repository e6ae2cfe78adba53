// The quit confirmation of the main menu ("QuitMenu"): yes closes the game once its click is heard,
// back returns to the main menu. Like the other menus it blocks itself at the first press.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/data/Registry.h"

namespace hk {

class CanvasGroup;

class QuitMenu : public Component {
public:
    static inline QuitMenu* instance = nullptr;

    void OnYesButtonClick();
    void OnBackButtonClick();
    void BlockQuitMenu();
    void UnblockQuitMenu();
    static void Block();
    // After `delay` seconds of unscaled time when positive.
    static void Unblock(float delay);

    static void Reflect(Fields<QuitMenu>& f);
    void Awake() override;
    void OnDestroy() override;

private:
    Task Back();
    Task Quit();
    Task UnblockAfter(float delay);
    CanvasGroup* canvasGroup = nullptr;
};

} // namespace hk
