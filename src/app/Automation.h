// Automation: replays an input script through the platform's own event queue, takes screenshots
// at given times, and ends the run after a set time.
#pragma once

#include "engine/input/InputScript.h"

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

namespace hk {

class Automation {
public:
    Automation() = default;
    ~Automation();
    Automation(const Automation&) = delete;
    Automation& operator=(const Automation&) = delete;

    void SetScript(InputScript script) { events = std::move(script.events); }
    void AddScreenshot(std::string file, double time) { shots.push_back({std::move(file), time, false}); }

    // Queues every event due by `upcomingTime` (the unscaled time the next frame will reach).
    // Returns false with a message when an event cannot be delivered (world input without a camera).
    bool Dispatch(double upcomingTime, std::string& error);
    // Takes the screenshots due by now. Returns false when one could not be written.
    bool TakeScreenshots(double now, std::string& error);
    bool ScreenshotDue(double now) const;

    bool Finished() const { return next >= events.size(); }

private:
    struct Shot {
        std::string file;
        double time;
        bool taken;
    };
    std::vector<ScriptEvent> events;
    size_t next = 0;
    std::vector<Shot> shots;
    std::vector<int> keysToRelease; // released one frame after the press

    // The script's gamepad: one of SDL's virtual joysticks, which SDL reports as a real pad.
    bool Pad(const ScriptEvent& e, std::string& error);
    SDL_Joystick* pad = nullptr;
    int padIndex = -1;
};

} // namespace hk
