// The accessibility menu ("AccessibilityMenu"), opened from the settings menu: reduced motion, the
// colour-blind look and the text size, each stored and applied at once. Back returns to settings.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/data/Registry.h"

namespace hk {

class Text;
class Toggle;

class AccessibilityMenu : public Component {
public:
    Toggle* reducedMotionToggle = nullptr;
    Toggle* colourBlindToggle = nullptr;
    Text* textSizeText = nullptr;

    void OnReducedMotionToggleClick();
    void OnColourBlindToggleClick();
    void OnTextSizeButtonClick();
    void OnBackButtonClick();
    // Every row shows its stored choice again.
    void UpdateRows();

    static void Reflect(Fields<AccessibilityMenu>& f);

private:
    Task Back();
};

} // namespace hk
