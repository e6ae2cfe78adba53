#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Platform.h"

#include <algorithm>
#include <filesystem>

namespace hk {

namespace {

InputSystem* currentInput = nullptr;
InputOverlay* inputOverlay = nullptr;

std::vector<InputActionAsset*>& Attached()
{
    static std::vector<InputActionAsset*> assets;
    return assets;
}

bool IsInputEvent(Uint32 type)
{
    switch (type) {
    case SDL_KEYDOWN: case SDL_KEYUP:
    case SDL_MOUSEMOTION: case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN: case SDL_FINGERMOTION: case SDL_FINGERUP:
    case SDL_CONTROLLERDEVICEADDED: case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN: case SDL_CONTROLLERBUTTONUP: case SDL_CONTROLLERAXISMOTION:
    case SDL_JOYDEVICEADDED: case SDL_JOYDEVICEREMOVED:
    case SDL_JOYBUTTONDOWN: case SDL_JOYBUTTONUP: case SDL_JOYAXISMOTION: case SDL_JOYHATMOTION:
        return true;
    case SDL_WINDOWEVENT: return true; // focus loss cancels touches and releases keys
    default: return false;
    }
}

} // namespace

namespace Input {

void AttachAsset(InputActionAsset* asset)
{
    auto& all = Attached();
    if (std::find(all.begin(), all.end(), asset) == all.end()) all.push_back(asset);
}

void DetachAsset(InputActionAsset* asset) { std::erase(Attached(), asset); }

void SetOverlay(InputOverlay* o) { inputOverlay = o; }
InputOverlay* Overlay() { return inputOverlay; }

} // namespace Input

InputSystem::InputSystem() : devices(std::make_unique<InputDevices>())
{
    currentInput = this;
    // Gamepads and joysticks: SDL reports those already plugged in as added events once started.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        ownsControllerSubsystem = true;
        // SDL knows the common pads; a player's own pad can be described in SDL's game controller
        // database format (one mapping a line) in the data folder. SDL_GAMECONTROLLERCONFIG works too.
        const std::string mappings = DataFolder::Path().empty() ? "" : DataFolder::File("gamecontrollerdb.txt");
        std::error_code ec;
        if (!mappings.empty() && std::filesystem::is_regular_file(mappings, ec)) {
            int added = SDL_GameControllerAddMappingsFromFile(mappings.c_str());
            if (added < 0) Log::Warn("Gamepad mappings " + mappings + ": " + SDL_GetError());
            else Log::Info("Gamepad mappings: " + std::to_string(added) + " from " + mappings);
        }
    } else {
        Log::Warn(std::string("Gamepads are not available: ") + SDL_GetError());
    }
    eventSubscription = Platform::EventReceived.Subscribe([this](const SDL_Event& e) {
        if (IsInputEvent(e.type)) pending.push_back(e);
    }, this);
    for (InputActionAsset* a : Attached()) a->Resolve(*devices);
}

InputSystem::~InputSystem()
{
    Platform::EventReceived.Unsubscribe(eventSubscription);
    shared.clear();
    devices.reset();
    if (ownsControllerSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (currentInput == this) currentInput = nullptr;
}

InputSystem* InputSystem::Current() { return currentInput; }

void InputSystem::Queue(const SDL_Event& e) { pending.push_back(e); }

SDL_Event InputSystem::FingerEventAt(Uint32 type, SDL_TouchID device, SDL_FingerID finger, Vec2 pixels)
{
    // Normalised as SDL reports real fingers; Apply scales back by the same drawable size.
    const Vec2 size = Platform::DrawableSize();
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = size.x > 0 ? pixels.x / size.x : 0.0f;
    e.tfinger.y = size.y > 0 ? pixels.y / size.y : 0.0f;
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    e.tfinger.windowID = Platform::Window() ? SDL_GetWindowID(Platform::Window()) : 0;
    return e;
}

const std::vector<Touch>& InputSystem::ActiveTouches() const
{
    static const std::vector<Touch> none;
    return trackingEnabled ? touches.Touches() : none;
}

std::shared_ptr<InputActionAsset> InputSystem::SharedAsset(const std::string& name)
{
    auto it = shared.find(name);
    if (it != shared.end()) return it->second;
    return shared[name] = InputActionAsset::Load(name);
}

void InputSystem::ReadInput()
{
    ++frame;
    for (InputActionAsset* a : Attached()) a->BeginFrame(frame);
    touches.BeginFrame();
    changes.clear();
    devices->BeginFrame(changes);
    Changed(changes);

    applying.swap(pending);
    pending.clear();
    for (const SDL_Event& e : applying) Apply(e);
    applying.clear();
}

void InputSystem::Changed(const std::vector<ControlChange>& list)
{
    if (list.empty()) return;
    // Copy: a callback may enable or disable an asset while the list is walked.
    std::vector<InputActionAsset*> assets = Attached();
    for (const ControlChange& c : list) {
        for (InputActionAsset* a : assets) {
            if (std::find(Attached().begin(), Attached().end(), a) != Attached().end()) a->ControlChanged(*devices, c);
        }
    }
}

bool InputSystem::ToOverlay(const FingerEvent& f)
{
    auto it = std::find(overlayPointers.begin(), overlayPointers.end(), f.source);
    if (it != overlayPointers.end()) {
        if (inputOverlay) inputOverlay->Pointer(f);
        if (f.kind == FingerEvent::Kind::Up || f.kind == FingerEvent::Kind::Cancel) overlayPointers.erase(it);
        return true;
    }
    if (!inputOverlay || f.kind != FingerEvent::Kind::Down || !inputOverlay->Captures(f.position)) return false;
    overlayPointers.push_back(f.source);
    inputOverlay->Pointer(f);
    return true;
}

void InputSystem::CancelOverlayPointers()
{
    for (const FingerSource& s : overlayPointers) {
        if (inputOverlay) inputOverlay->Pointer({FingerEvent::Kind::Cancel, s, {}});
    }
    overlayPointers.clear();
}

void InputSystem::Apply(const SDL_Event& e)
{
    if (e.type == SDL_KEYDOWN && inputOverlay && inputOverlay->WantsKeyboard()) return;
    switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        Vec2 size = Platform::DrawableSize();
        FingerEvent f;
        f.kind = e.type == SDL_FINGERDOWN ? FingerEvent::Kind::Down : e.type == SDL_FINGERUP ? FingerEvent::Kind::Up : FingerEvent::Kind::Move;
        f.source = {static_cast<int64_t>(e.tfinger.touchId), static_cast<int64_t>(e.tfinger.fingerId)};
        f.position = {e.tfinger.x * size.x, e.tfinger.y * size.y};
        if (!ToOverlay(f)) touches.Apply(f);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down != mouseFingerDown) {
                mouseFingerDown = down;
                Vec2 p = WindowToDrawable({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                FingerEvent f{down ? FingerEvent::Kind::Down : FingerEvent::Kind::Up, MouseFinger, p};
                if (!ToOverlay(f)) touches.Apply(f);
            }
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            Vec2 p = WindowToDrawable({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            if (mouseFingerDown) {
                FingerEvent f{FingerEvent::Kind::Move, MouseFinger, p};
                if (!ToOverlay(f)) touches.Apply(f);
            } else if (inputOverlay) {
                inputOverlay->Hover(p);
            }
        }
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            touches.CancelAll();
            CancelOverlayPointers();
            mouseFingerDown = false;
            changes.clear();
            devices->ReleaseAll(changes);
            Changed(changes);
        }
        return;
    default: break;
    }
    changes.clear();
    bool devicesChanged = devices->Apply(e, changes);
    if (devicesChanged) {
        for (InputActionAsset* a : Attached()) a->Resolve(*devices);
    }
    Changed(changes);
    if (devicesChanged) DevicesChanged.Raise();
}

} // namespace hk
