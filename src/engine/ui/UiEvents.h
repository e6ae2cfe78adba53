// The interface's events: what a pointer did, and the handler interfaces a component implements
// to receive presses, releases, clicks, drags, scrolls, submits, cancels and moves.
//
// An event goes to the first component, on the hit object or any object above it, that handles
// it and is active and enabled: a text on a button lets the button take its presses.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>

namespace hk {

class Graphic;

struct RaycastResult {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    Vec2 screenPosition{};
    int depth = 0; // 0 is the frontmost hit
};

struct PointerEventData {
    int pointerId = 0;           // a touch id, or MousePointerId
    Vec2 position{};             // screen pixels now
    Vec2 pressPosition{};        // where it went down
    Vec2 delta{};                // since the last event, pixels
    Vec2 scrollDelta{};          // wheel notches (y up)
    bool useDragThreshold = true; // a drag starts only past the event system's threshold
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
};

enum class MoveDirection { None, Left, Up, Right, Down };

struct AxisEventData {
    MoveDirection moveDir = MoveDirection::None;
    Vec2 moveVector{};
};

struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(const PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(const PointerEventData&) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(const PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(const PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(const PointerEventData&) = 0; };
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(const PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(const PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(const PointerEventData&) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(const PointerEventData&) = 0; };
struct ISubmitHandler { virtual ~ISubmitHandler() = default; virtual void OnSubmit() = 0; };
struct ICancelHandler { virtual ~ICancelHandler() = default; virtual void OnCancel() = 0; };
struct IMoveHandler { virtual ~IMoveHandler() = default; virtual void OnMove(const AxisEventData&) = 0; };
struct ISelectHandler { virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
struct IDeselectHandler { virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };

// A component that may be destroyed while someone holds on to it: valid only while it lives.
class ComponentRef {
public:
    ComponentRef() = default;
    explicit ComponentRef(Component* c) : component(c), alive(c ? c->TaskOwnerToken() : nullptr) {}
    Component* Get() const { return alive && *alive ? component : nullptr; }
    template <class T>
    T* As() const { return dynamic_cast<T*>(Get()); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ComponentRef& o) const { return Get() == o.Get(); }

private:
    Component* component = nullptr;
    std::shared_ptr<bool> alive;
};

namespace ExecuteEvents {

// The first live handler of H on `object` or above it; null when none.
template <class H>
Component* GetEventHandler(GameObject* object)
{
    for (Transform* t = object ? &object->transform : nullptr; t; t = t->Parent()) {
        for (const auto& c : t->gameObject.Components()) {
            if (c->IsActiveAndEnabled() && ComponentAs<H>(c.get())) return c.get();
        }
    }
    return nullptr;
}

} // namespace ExecuteEvents

} // namespace hk
