#include "engine/ui/InputModule.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/View.h"

#include <cmath>

namespace hk {

namespace {

template <class H, class F>
void Send(const ComponentRef& ref, F call)
{
    if (H* h = ref.As<H>()) call(*h);
}

MoveDirection DirectionOf(Vec2 v)
{
    if (v.Length() < InputModule::MoveDeadZone) return MoveDirection::None;
    // Action vectors point up for positive y.
    if (std::abs(v.x) > std::abs(v.y)) return v.x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return v.y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

} // namespace

void InputModule::Reflect(Fields<InputModule>& f)
{
    f.Field("actionsAsset", &InputModule::actionsAsset);
    f.Field("point", &InputModule::point);
    f.Field("click", &InputModule::click);
    f.Field("navigate", &InputModule::navigate);
    f.Field("submit", &InputModule::submit);
    f.Field("cancel", &InputModule::cancel);
    f.Field("padActionsAsset", &InputModule::padActionsAsset);
    f.Field("padNavigate", &InputModule::padNavigate);
    f.Field("padSubmit", &InputModule::padSubmit);
    f.Field("moveRepeatDelay", &InputModule::moveRepeatDelay);
    f.Field("moveRepeatRate", &InputModule::moveRepeatRate);
}

void InputModule::OnEnable()
{
    InputSystem* input = InputSystem::Current();
    if (!input) {
        Log::Warn("Object '" + gameObject().name + "': InputModule: there is no input system; the interface takes no input");
        return;
    }
    try {
        asset = input->SharedAsset(actionsAsset);
    } catch (const std::exception& e) {
        Log::Error("Object '" + gameObject().name + "': InputModule: " + e.what());
        return;
    }
    auto find = [this](const std::string& path, const char* field) {
        InputAction* a = path.empty() ? nullptr : asset->FindAction(path);
        if (!a && !path.empty()) {
            Log::Error("Object '" + gameObject().name + "': InputModule: field '" + field + "': no action '" + path + "' in " + actionsAsset);
        }
        if (a) a->Enable();
        return a;
    };
    pointAction = find(point, "point");
    clickAction = find(click, "click");
    navigateAction = find(navigate, "navigate");
    submitAction = find(submit, "submit");
    cancelAction = find(cancel, "cancel");
    if (!padActionsAsset.empty()) {
        try {
            padAsset = input->SharedAsset(padActionsAsset);
            for (auto [path, action] : {std::pair{&padNavigate, &padNavigateAction}, std::pair{&padSubmit, &padSubmitAction}}) {
                *action = padAsset->FindAction(*path);
                if (*action) (*action)->Enable();
                else Log::Error("Object '" + gameObject().name + "': InputModule: no action '" + *path + "' in " + padActionsAsset);
            }
        } catch (const std::exception& e) {
            Log::Error("Object '" + gameObject().name + "': InputModule: " + e.what());
        }
    }
    if (pointAction) pointSub = pointAction->performed.Subscribe([this](const CallbackContext& c) { OnPoint(c); }, this);
    if (clickAction) clickSub = clickAction->performed.Subscribe([this](const CallbackContext& c) { OnClick(c); }, this);
}

void InputModule::OnDisable()
{
    if (pointAction) pointAction->performed.Unsubscribe(pointSub);
    if (clickAction) clickAction->performed.Unsubscribe(clickSub);
    // The actions stay enabled: the asset is shared, and others (the back key) read them too.
    if (EventSystem::current) {
        if (mouse.down) PointerReleased(*EventSystem::current, mouse, true);
        for (auto& [id, p] : fingers) PointerReleased(*EventSystem::current, p, true);
    }
    fingers.clear();
    mouseEvents.clear();
    asset.reset();
    padAsset.reset();
    pointAction = clickAction = navigateAction = submitAction = cancelAction = padNavigateAction = padSubmitAction = nullptr;
}

// Fingers arrive through the touch tracking; only the mouse and pens count here.
bool InputModule::FromPointerDevice(const CallbackContext& c) const
{
    InputSystem* input = InputSystem::Current();
    const InputDevice* d = input ? input->Devices().Get(c.deviceId) : nullptr;
    return d && (d->kind == DeviceKind::Mouse || d->kind == DeviceKind::Pen);
}

void InputModule::OnPoint(const CallbackContext& c)
{
    if (!FromPointerDevice(c)) return;
    mouseEvents.push_back({false, false, c.ReadVector2()});
}

void InputModule::OnClick(const CallbackContext& c)
{
    if (!FromPointerDevice(c)) return;
    mouseEvents.push_back({true, c.ReadFloat() >= 0.5f, {}});
}

void InputModule::Hover(Pointer& p)
{
    Component* now = ExecuteEvents::GetEventHandler<IPointerEnterHandler>(p.data.pointerCurrentRaycast.gameObject);
    if (now == p.enter.Get()) return;
    Send<IPointerExitHandler>(p.enter, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    p.enter = ComponentRef(now);
    Send<IPointerEnterHandler>(p.enter, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
}

void InputModule::PointerPressed(EventSystem& events, Pointer& p, Vec2 position)
{
    p.data.position = p.data.pressPosition = position;
    p.data.delta = {};
    p.data.useDragThreshold = true;
    events.RaycastAll(position, hits);
    p.data.pointerCurrentRaycast = p.data.pointerPressRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* hit = p.data.pointerCurrentRaycast.gameObject;

    // Pressing anywhere but the selected control takes the selection away from it.
    Component* downHandler = ExecuteEvents::GetEventHandler<IPointerDownHandler>(hit);
    if (Selectable* selected = events.Selected(); selected && selected != downHandler) events.SetSelected(nullptr);

    p.down = true;
    p.dragging = false;
    p.eligibleForClick = true;
    p.click = ComponentRef(ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit));
    p.press = ComponentRef(downHandler ? downHandler : p.click.Get());
    p.drag = ComponentRef(ExecuteEvents::GetEventHandler<IDragHandler>(hit));
    if (auto* d = dynamic_cast<IPointerDownHandler*>(downHandler)) d->OnPointerDown(p.data);
    Send<IInitializePotentialDragHandler>(p.drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p.data); });
}

void InputModule::PointerMoved(EventSystem& events, Pointer& p, Vec2 position)
{
    p.data.delta = position - p.data.position;
    p.data.position = position;
    events.RaycastAll(position, hits);
    p.data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    if (!p.down || !p.drag) return;
    if (!p.dragging) {
        float threshold = static_cast<float>(events.pixelDragThreshold);
        bool past = (position - p.data.pressPosition).LengthSquared() >= threshold * threshold;
        if (p.data.useDragThreshold && !past) return;
        Send<IBeginDragHandler>(p.drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
        p.dragging = true;
        // A drag that a scroll view takes over is no longer a press on the control under it.
        if (p.press.Get() && !(p.press == p.drag)) {
            Send<IPointerUpHandler>(p.press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
            p.press = ComponentRef();
            p.eligibleForClick = false;
        }
    }
    Send<IDragHandler>(p.drag, [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void InputModule::PointerReleased(EventSystem& events, Pointer& p, bool cancelled)
{
    events.RaycastAll(p.data.position, hits);
    p.data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    Component* clickHere = ExecuteEvents::GetEventHandler<IPointerClickHandler>(p.data.pointerCurrentRaycast.gameObject);
    ComponentRef pressed = p.press, clicked = p.click, dragged = p.drag;
    bool clicks = !cancelled && p.eligibleForClick && clicked.Get() && clicked.Get() == clickHere;
    bool wasDragging = p.dragging;
    p.down = p.dragging = p.eligibleForClick = false;
    p.press = p.click = p.drag = ComponentRef();
    Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    if (clicks) Send<IPointerClickHandler>(clicked, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    if (wasDragging) Send<IEndDragHandler>(dragged, [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
}

void InputModule::ProcessTouches(EventSystem& events)
{
    InputSystem* input = InputSystem::Current();
    if (!input) return;
    const std::vector<Touch>& touches = input->Touches().Touches();
    for (const Touch& t : touches) {
        if (t.fromMouse) continue;
        Pointer& p = fingers[t.id];
        p.data.pointerId = t.id;
        if (t.BeganThisFrame()) PointerPressed(events, p, t.startPosition);
        if (!(t.position == p.data.position)) PointerMoved(events, p, t.position);
        if (!t.InProgress()) {
            PointerReleased(events, p, t.phase == TouchPhase::Cancelled);
            fingers.erase(t.id);
        }
    }
    // A finger the tracking no longer lists went without a word: cancel it.
    for (auto it = fingers.begin(); it != fingers.end();) {
        bool listed = false;
        for (const Touch& t : touches) listed = listed || (!t.fromMouse && t.id == it->first);
        if (listed) {
            ++it;
            continue;
        }
        PointerReleased(events, it->second, true);
        it = fingers.erase(it);
    }
}

void InputModule::ProcessNavigation(EventSystem& events)
{
    if (!events.sendNavigationEvents) return;
    Vec2 navigation = navigateAction ? navigateAction->ReadVector2() : Vec2{};
    if (padNavigateAction && navigation == Vec2{}) navigation = padNavigateAction->ReadVector2();
    MoveDirection dir = DirectionOf(navigation);
    float dt = Time::unscaledDeltaTime;
    bool move = false;
    if (dir == MoveDirection::None) {
        lastMove = 0;
    } else if (static_cast<int>(dir) != lastMove) {
        lastMove = static_cast<int>(dir);
        moveHeld = 0.0f;
        nextMoveAt = moveRepeatDelay;
        move = true;
    } else {
        moveHeld += dt;
        if (moveHeld >= nextMoveAt) {
            move = true;
            nextMoveAt += moveRepeatRate;
        }
    }
    Selectable* selected = events.Selected();
    bool submitted = (submitAction && submitAction->WasPressedThisFrame()) || (padSubmitAction && padSubmitAction->WasPressedThisFrame());
    bool wantsSelection = move || submitted;
    // A selection in a hidden view is gone; one in a blocked menu (under the menu in front) is
    // left by the next move, while a submit to it still does nothing.
    const bool stale = selected && (View::HiddenAbove(selected->gameObject()) || (move && !selected->IsInteractable()));
    if (wantsSelection && (!selected || stale)) {
        // The first key press picks a control to start from rather than acting.
        if (Selectable* first = events.DefaultSelection()) {
            events.SetSelected(first);
            events.SetNavigationHighlight(true);
        }
        return;
    }
    if (move && selected) {
        events.SetNavigationHighlight(true);
        AxisEventData e{dir, navigation};
        if (auto* h = dynamic_cast<IMoveHandler*>(ExecuteEvents::GetEventHandler<IMoveHandler>(&selected->gameObject()))) h->OnMove(e);
    }
    if (submitted && selected) {
        events.SetNavigationHighlight(true);
        if (auto* h = dynamic_cast<ISubmitHandler*>(ExecuteEvents::GetEventHandler<ISubmitHandler>(&selected->gameObject()))) {
            h->OnSubmit();
        }
    }
    if (cancelAction && cancelAction->WasPressedThisFrame() && selected) {
        if (auto* h = dynamic_cast<ICancelHandler*>(ExecuteEvents::GetEventHandler<ICancelHandler>(&selected->gameObject()))) {
            h->OnCancel();
        }
    }
}

void InputModule::Process(EventSystem& events)
{
    mouse.data.pointerId = MousePointerId;
    std::vector<MouseEvent> queued;
    queued.swap(mouseEvents);
    for (const MouseEvent& e : queued) {
        if (!e.isButton) {
            mousePosition = e.position;
            PointerMoved(events, mouse, e.position);
            Hover(mouse);
        } else if (e.pressed && !mouse.down) {
            PointerPressed(events, mouse, mousePosition);
            Hover(mouse);
        } else if (!e.pressed && mouse.down) {
            mouse.data.position = mousePosition;
            PointerReleased(events, mouse, false);
        }
    }
    if (InputSystem* input = InputSystem::Current()) {
        if (const InputDevice* m = input->Devices().First(DeviceKind::Mouse)) {
            Vec2 wheel = m->controls[static_cast<size_t>(m->FindControl("scroll"))].value;
            if (!(wheel == Vec2{})) {
                events.RaycastAll(mousePosition, hits);
                GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
                if (auto* h = dynamic_cast<IScrollHandler*>(ExecuteEvents::GetEventHandler<IScrollHandler>(hit))) {
                    PointerEventData e = mouse.data;
                    e.scrollDelta = wheel;
                    h->OnScroll(e);
                }
            }
        }
    }
    ProcessTouches(events);
    ProcessNavigation(events);
}

} // namespace hk
