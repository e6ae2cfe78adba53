// The input layer's part of the frame: buffers the SDL events the platform pumps and applies them
// first thing in the frame to the devices, the touch tracking and every enabled action set.
//
// The mouse's left button also acts as a finger of the touch tracking (the platform's own
// mouse/touch synthesis is off), so a desktop plays exactly like a phone.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputDevice.h"
#include "engine/input/Touch.h"

#include <SDL.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hk {

// Something drawn over the game that takes the pointers landing on it (the debug console): a finger
// or mouse press that starts where it Captures belongs to the overlay until it lifts, and the game's
// touch tracking, interface and level never see it. While it WantsKeyboard, key presses skip the
// game too (releases still reach it, so nothing stays held).
class InputOverlay {
public:
    virtual ~InputOverlay() = default;
    virtual bool Captures(Vec2 drawablePoint) const = 0;
    virtual void Pointer(const FingerEvent& e) = 0;
    virtual void Hover(Vec2 drawablePoint) = 0;
    virtual bool WantsKeyboard() const = 0;
};

class InputSystem : public EngineSystem {
public:
    static constexpr int SystemOrder = -900; // right after the platform pumps its events

    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The input system of the running game (the last one created), or null.
    static InputSystem* Current();

    int Order() const override { return SystemOrder; }
    void ReadInput() override;

    // Buffers an event for the next ReadInput, as if the platform had pumped it.
    void Queue(const SDL_Event& e);
    // The SDL event of a finger at `pixels` of the drawable: what input scripts and the game's own
    // pointers send, each from a touch `device` of its own so they never mix with a real screen's.
    static SDL_Event FingerEventAt(Uint32 type, SDL_TouchID device, SDL_FingerID finger, Vec2 pixels);

    // Per-finger touch tracking for the game; off until someone switches it on.
    void EnableTouchTracking(bool on) { trackingEnabled = on; }
    bool TouchTrackingEnabled() const { return trackingEnabled; }
    // The touches of this frame while tracking is on; empty otherwise.
    const std::vector<Touch>& ActiveTouches() const;
    // The same list regardless of the switch (the interface's own pointers).
    const TouchTracker& Touches() const { return touches; }

    InputDevices& Devices() { return *devices; }
    // Frames applied so far (the first ReadInput is frame 1).
    uint64_t Frame() const { return frame; }

    // The one shared copy of content/input/<name>.json, loaded on first use (the interface's input
    // module and the game read the same actions). Throws as InputActionAsset::Load. Holders keep
    // it alive beyond this system.
    std::shared_ptr<InputActionAsset> SharedAsset(const std::string& name);

    // Raised after a device was added or removed.
    Event<> DevicesChanged;

private:
    void Apply(const SDL_Event& e);
    // Routes a pointer event to the overlay when it began there; true: the game does not see it.
    bool ToOverlay(const FingerEvent& f);
    void CancelOverlayPointers();
    void Changed(const std::vector<ControlChange>& changes);

    std::vector<SDL_Event> pending;
    std::vector<SDL_Event> applying;
    std::vector<ControlChange> changes;
    std::unique_ptr<InputDevices> devices; // closed before the controller subsystem stops
    TouchTracker touches;
    std::map<std::string, std::shared_ptr<InputActionAsset>> shared;
    std::vector<FingerSource> overlayPointers; // pointers that began on the overlay and are still down
    int eventSubscription = 0;
    uint64_t frame = 0;
    bool trackingEnabled = false;
    bool mouseFingerDown = false;
    bool ownsControllerSubsystem = false;
};

namespace Input {
// Action sets hook themselves in while enabled; the current input system feeds all of them.
void AttachAsset(InputActionAsset* asset);
void DetachAsset(InputActionAsset* asset);
// The one overlay over the game, or null.
void SetOverlay(InputOverlay* overlay);
InputOverlay* Overlay();
} // namespace Input

} // namespace hk
