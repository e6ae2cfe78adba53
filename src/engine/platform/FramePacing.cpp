#include "engine/platform/FramePacing.h"

#include "engine/platform/Platform.h"

#include <SDL.h>

#include <cmath>

namespace hk::FramePacing {

namespace {

struct State {
    int target = 0;
    bool vsync = true;    // as the platform opens the renderer
    Uint64 due = 0;       // performance counter of the next frame's start; 0: not started
    double slept = 0.0;
};
State s;

// A frame later than this many periods starts a new schedule rather than hurrying to catch up.
constexpr double MaxLagPeriods = 2.0;
// The pace of frames left undrawn where neither a target nor the display gives one.
constexpr int FallbackFrameRate = 60;

// A renderer that refuses vsync leaves the pacing to the loop.
void SetVsync(bool on)
{
    s.vsync = on;
    SDL_Renderer* r = Platform::Renderer();
    if (r && !Platform::IsHeadless() && SDL_RenderSetVSync(r, on ? 1 : 0) != 0 && on) s.vsync = false;
}

} // namespace

int DisplayRefreshRate()
{
    SDL_Window* w = Platform::Window();
    int display = w ? SDL_GetWindowDisplayIndex(w) : 0;
    if (display < 0) display = 0;
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void SetTargetFrameRate(int framesPerSecond)
{
    s.target = framesPerSecond > 0 ? framesPerSecond : 0;
    s.due = 0;
    const int refresh = DisplayRefreshRate();
    // Vsync paces exactly when the panel's own rate is the target; a 144 Hz panel aiming at 72
    // would show every frame twice as long under vsync's double buffering only by luck.
    SetVsync(s.target == 0 || (refresh > 0 && refresh == s.target));
}

int TargetFrameRate() { return s.target; }
bool VsyncPaces() { return s.vsync; }
double LastSleepMilliseconds() { return s.slept; }

void EndFrame(bool presented)
{
    s.slept = 0.0;
    if (presented && (s.target <= 0 || s.vsync)) return;
    int rate = s.target;
    if (rate <= 0) rate = DisplayRefreshRate();
    if (rate <= 0) rate = FallbackFrameRate;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 period = static_cast<Uint64>(frequency / rate);
    Uint64 now = SDL_GetPerformanceCounter();
    if (s.due == 0 || now > s.due + static_cast<Uint64>(MaxLagPeriods * static_cast<double>(period))) s.due = now;
    if (now < s.due) {
        // SDL_Delay sleeps whole milliseconds and may overshoot by one: sleep to a millisecond
        // short of the deadline, then yield the last fraction away. After a frame that showed
        // nothing new a millisecond late costs nothing: it sleeps the whole way.
        const double remaining = static_cast<double>(s.due - now) * 1000.0 / frequency;
        if (!presented) SDL_Delay(static_cast<Uint32>(std::lround(remaining)));
        else if (remaining > 1.0) SDL_Delay(static_cast<Uint32>(remaining - 1.0));
        while (presented && SDL_GetPerformanceCounter() < s.due) SDL_Delay(0);
        s.slept = remaining;
    }
    s.due += period;
}

} // namespace hk::FramePacing
