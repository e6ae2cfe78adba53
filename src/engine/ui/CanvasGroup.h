// CanvasGroup: an input group over an element and everything beneath it: a shared opacity, and
// the switches that let its controls take input (interactable) and its graphics catch pointer
// rays (blocksRaycasts).
//
// The pointer-input switch (SetPointerInput) turns both off or on together: a menu that blocks
// itself this way can neither be clicked, nor navigated, nor submitted until it is switched on again.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

#include <span>

namespace hk {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;           // multiplies the opacity of everything beneath, 0..1
    bool interactable = true;     // controls beneath take presses, clicks, submits, navigation
    bool blocksRaycasts = true;   // graphics beneath can be hit by pointer rays
    bool ignoreParentGroups = false;

    static void Reflect(Fields<CanvasGroup>& f);

    void SetPointerInput(bool on)
    {
        interactable = on;
        blocksRaycasts = on;
    }
    bool PointerInput() const { return interactable && blocksRaycasts; }
    void BlockPointerInput() { SetPointerInput(false); }   // for data: views and buttons call it by name
    void UnblockPointerInput() { SetPointerInput(true); }

    // Whether the groups above and at `object` allow these (inactive or disabled groups do not count).
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);
    // The same over groups gathered before: the first group of each object, from the object up.
    static bool AllowsInteraction(std::span<const CanvasGroup* const> groups);
    static bool AllowsRaycasts(std::span<const CanvasGroup* const> groups);
};

} // namespace hk
