#include "app/Automation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Network.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WorldToScreen.h"

#include <map>

namespace hk {

namespace {

// Scripted fingers come from their own touch device so they never mix with a real one.
constexpr SDL_TouchID ScriptTouchDevice = 0x5c41;

SDL_Keycode KeyCode(const std::string& name)
{
    static const std::map<std::string, SDL_Keycode> keys{
        {"escape", SDLK_ESCAPE}, {"back", SDLK_AC_BACK}, {"enter", SDLK_RETURN}, {"space", SDLK_SPACE},
        {"up", SDLK_UP}, {"down", SDLK_DOWN}, {"left", SDLK_LEFT}, {"right", SDLK_RIGHT},
        {"p", SDLK_p}, {"l", SDLK_l}, {"f11", SDLK_F11}};
    auto it = keys.find(name);
    return it == keys.end() ? SDLK_UNKNOWN : it->second;
}

void PushKey(SDL_Keycode key, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(Platform::Window());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

void PushFinger(Uint32 type, int id, Vec2 pixels)
{
    SDL_Event e = InputSystem::FingerEventAt(type, ScriptTouchDevice, id, pixels);
    SDL_PushEvent(&e);
}

} // namespace

Automation::~Automation()
{
    if (pad) SDL_JoystickClose(pad);
    if (padIndex >= 0) SDL_JoystickDetachVirtual(padIndex);
}

bool Automation::Pad(const ScriptEvent& e, std::string& error)
{
    const std::string where = "input line " + std::to_string(e.line) + ": pad " + e.key;
    if (e.key == "attach") {
        if (pad) return true;
        // A headless run has no focused window, and SDL drops a pad's events without one.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        padIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        pad = padIndex >= 0 ? SDL_JoystickOpen(padIndex) : nullptr;
        if (!pad) error = where + ": " + SDL_GetError();
        return pad != nullptr;
    }
    if (!pad) {
        error = where + ": no pad is attached";
        return false;
    }
    if (e.key == "detach") {
        SDL_JoystickClose(pad);
        SDL_JoystickDetachVirtual(padIndex);
        pad = nullptr;
        padIndex = -1;
        return true;
    }
    // A virtual pad's buttons and axes are numbered as SDL's controller enums.
    if (e.key == "button") {
        const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(e.control.c_str());
        SDL_JoystickSetVirtualButton(pad, b, e.value != 0 ? SDL_PRESSED : SDL_RELEASED);
    } else {
        const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(e.control.c_str());
        SDL_JoystickSetVirtualAxis(pad, a, static_cast<Sint16>(std::lround(e.value * 32767.0)));
    }
    return true;
}

bool Automation::Dispatch(double upcomingTime, std::string& error)
{
    for (int key : keysToRelease) PushKey(key, false);
    keysToRelease.clear();

    // Half a frame of slack: a line written for t = 0.5 belongs to the frame that reaches 0.5.
    constexpr double Slack = 1e-6;
    while (next < events.size() && events[next].time <= upcomingTime + Slack) {
        const ScriptEvent& e = events[next++];
        switch (e.kind) {
        case ScriptEvent::Kind::Down: PushFinger(SDL_FINGERDOWN, e.id, e.position); break;
        case ScriptEvent::Kind::Move: PushFinger(SDL_FINGERMOTION, e.id, e.position); break;
        case ScriptEvent::Kind::Up: PushFinger(SDL_FINGERUP, e.id, {}); break;
        case ScriptEvent::Kind::DownWorld:
        case ScriptEvent::Kind::MoveWorld: {
            if (!WorldToScreenPoint) {
                error = "input line " + std::to_string(e.line) + ": world positions need a main camera, and there is none";
                return false;
            }
            Vec2 p = WorldToScreenPoint(e.position);
            PushFinger(e.kind == ScriptEvent::Kind::DownWorld ? SDL_FINGERDOWN : SDL_FINGERMOTION, e.id, p);
            break;
        }
        case ScriptEvent::Kind::Key: {
            SDL_Keycode key = KeyCode(e.key);
            PushKey(key, true);
            keysToRelease.push_back(key);
            break;
        }
        case ScriptEvent::Kind::KeyDown: PushKey(KeyCode(e.key), true); break;
        case ScriptEvent::Kind::Pad:
            if (!Pad(e, error)) return false;
            break;
        case ScriptEvent::Kind::KeyUp: PushKey(KeyCode(e.key), false); break;
        case ScriptEvent::Kind::Focus: {
            SDL_Event w{};
            w.type = SDL_WINDOWEVENT;
            w.window.windowID = SDL_GetWindowID(Platform::Window());
            w.window.event = e.on ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
            SDL_PushEvent(&w);
            break;
        }
        case ScriptEvent::Kind::Net: Network::Script(e.on); break;
        case ScriptEvent::Kind::Quit: Platform::RequestQuit(); break;
        }
    }
    return true;
}

bool Automation::ScreenshotDue(double now) const
{
    return std::any_of(shots.begin(), shots.end(), [now](const Shot& s) { return !s.taken && s.time <= now + 1e-6; });
}

bool Automation::TakeScreenshots(double now, std::string& error)
{
    for (Shot& s : shots) {
        if (s.taken || s.time > now + 1e-6) continue;
        s.taken = true;
        std::string err;
        if (!Platform::SaveScreenshot(s.file, err)) {
            error = "screenshot " + s.file + ": " + err;
            return false;
        }
        Log::Info("Screenshot written: " + s.file);
    }
    return true;
}

} // namespace hk
