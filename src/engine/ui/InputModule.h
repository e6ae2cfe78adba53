// InputModule: turns input into interface events: the mouse (the action set's Point and Click
// actions) and every finger of the touch tracking as pointers that press, drag, release and
// click; the Navigate action as moves between controls, repeated while held; Submit and Cancel
// sent to the selected control. It sits on the event system's object and runs once a frame,
// right after the canvases are laid out.
//
// Fingers are followed one by one, so two fingers can hold two controls; the touchscreen bindings
// of Point and Click still feed those actions for whoever reads them.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"
#include "engine/ui/UiEvents.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hk {

class EventSystem;
class InputAction;
class InputActionAsset;
struct CallbackContext;

class InputModule : public Component {
public:
    static constexpr int MousePointerId = -1;
    static constexpr float MoveDeadZone = 0.5f; // of full deflection before a navigate counts

    std::string actionsAsset = "DefaultInput"; // content/input/<name>.json, shared with the game
    std::string point = "UI/Point";
    std::string click = "UI/Click";
    std::string navigate = "UI/Navigate";
    std::string submit = "UI/Submit";
    std::string cancel = "UI/Cancel";
    // A second source of moves and submits (a gamepad's), from another action asset; empty: none.
    std::string padActionsAsset;
    std::string padNavigate = "Menus/Navigate";
    std::string padSubmit = "Menus/Submit";
    float moveRepeatDelay = 0.5f;  // seconds a direction is held before it repeats
    float moveRepeatRate = 0.1f;   // seconds between repeats

    static void Reflect(Fields<InputModule>& f);
    void OnEnable() override;
    void OnDisable() override;

    InputAction* PointAction() const { return pointAction; }
    InputAction* ClickAction() const { return clickAction; }
    InputAction* NavigateAction() const { return navigateAction; }
    InputAction* SubmitAction() const { return submitAction; }
    InputAction* CancelAction() const { return cancelAction; }

    // One frame of pointer, navigation, submit and cancel events.
    void Process(EventSystem& events);

private:
    struct Pointer {
        PointerEventData data;
        bool down = false;
        bool dragging = false;
        bool eligibleForClick = false;
        ComponentRef press, click, drag, enter;
    };
    struct MouseEvent {
        bool isButton = false;
        bool pressed = false;
        Vec2 position{};
    };

    void OnPoint(const CallbackContext& c);
    void OnClick(const CallbackContext& c);
    bool FromPointerDevice(const CallbackContext& c) const;

    void PointerMoved(EventSystem& events, Pointer& p, Vec2 position);
    void PointerPressed(EventSystem& events, Pointer& p, Vec2 position);
    void PointerReleased(EventSystem& events, Pointer& p, bool cancelled);
    void Hover(Pointer& p);
    void ProcessTouches(EventSystem& events);
    void ProcessNavigation(EventSystem& events);

    std::shared_ptr<InputActionAsset> asset;
    InputAction* pointAction = nullptr;
    InputAction* clickAction = nullptr;
    InputAction* navigateAction = nullptr;
    std::shared_ptr<InputActionAsset> padAsset;
    InputAction* padNavigateAction = nullptr;
    InputAction* padSubmitAction = nullptr;
    InputAction* submitAction = nullptr;
    InputAction* cancelAction = nullptr;
    int pointSub = 0, clickSub = 0;

    std::vector<MouseEvent> mouseEvents;
    Pointer mouse;
    Vec2 mousePosition{};
    std::map<int, Pointer> fingers;
    std::vector<RaycastResult> hits;

    int lastMove = 0;          // MoveDirection of the held navigate, as an int
    float moveHeld = 0.0f;     // seconds the direction has been held
    float nextMoveAt = 0.0f;
};

} // namespace hk
