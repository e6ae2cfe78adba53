// Selectable: the base of every control (buttons, toggles): whether it takes input, its colour
// states (normal, hovered, pressed, selected, disabled) and navigation to its neighbours by keys
// and gamepads.
//
// A control takes input only while it is interactable, active, inside a view that is not hidden,
// and every input group above it allows interaction.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvents.h"

#include <string>
#include <vector>

namespace hk {

class CanvasGroup;
class RectTransform;
class View;

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr; // tinted by the state colours; default: the object's own graphic
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.93f, 0.93f, 0.93f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.93f, 0.93f, 0.93f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;        // seconds of unscaled time between state colours
    std::string navigation = "automatic"; // automatic, horizontal, vertical, none

    static void Reflect(Fields<Selectable>& f) { ReflectSelectable(f); }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool IsInteractable() const;
    // Interactable, laid out, not clipped out of sight by a mask, and open to navigation.
    bool IsNavigable() const;
    bool IsPressed() const { return pointerDown; }
    bool IsSelected() const { return selected; }

    // The nearest navigable control in `direction` (screen pixels, y down), or null.
    Selectable* FindSelectable(Vec2 direction) const;

    void OnPointerEnter(const PointerEventData&) override { hovered = true; }
    void OnPointerExit(const PointerEventData&) override { hovered = false; }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override { pointerDown = false; }
    void OnSelect() override { selected = true; }
    void OnDeselect() override { selected = false; }
    void OnMove(const AxisEventData& e) override;

    // Enabled selectables, in the order they were enabled.
    static const std::vector<Selectable*>& All();

protected:
    // GetComponent<RectTransform>(), kept from frame to frame.
    RectTransform* OwnRect() const { return AboveNow().rect; }
    template <class T>
    static void ReflectSelectable(Fields<T>& f)
    {
        f.Field("interactable", static_cast<bool T::*>(&Selectable::interactable));
        f.Field("targetGraphic", static_cast<Graphic* T::*>(&Selectable::targetGraphic));
        f.Field("normalColor", static_cast<Color T::*>(&Selectable::normalColor));
        f.Field("highlightedColor", static_cast<Color T::*>(&Selectable::highlightedColor));
        f.Field("pressedColor", static_cast<Color T::*>(&Selectable::pressedColor));
        f.Field("selectedColor", static_cast<Color T::*>(&Selectable::selectedColor));
        f.Field("disabledColor", static_cast<Color T::*>(&Selectable::disabledColor));
        f.Field("fadeDuration", static_cast<float T::*>(&Selectable::fadeDuration));
        f.Field("navigation", static_cast<std::string T::*>(&Selectable::navigation));
    }

    bool pointerDown = false;

private:
    Color StateColor() const;
    bool NavigableIfSeen() const;
    // Its graphic lies wholly outside the mask it is drawn in (scrolled out of its strip).
    bool ClippedAway() const;

    bool hovered = false;
    bool selected = false;
    Color tint{1, 1, 1, 1};

    // The first input group and the first view of each object from here up, and the control's own
    // rectangle, gathered again only when the scenes' structure changes (a component added or
    // destroyed, an object switched, moved or destroyed): every control asks every frame, and
    // walking up through every ancestor's components was most of an idle frame. Their switches
    // are read when asked.
    struct Above {
        uint32_t stamp = 0;
        std::vector<const CanvasGroup*> groups;
        std::vector<const View*> views;
        RectTransform* rect = nullptr;
    };
    const Above& AboveNow() const;
    mutable Above above;
};

} // namespace hk
