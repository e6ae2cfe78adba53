// Timed input scripts: one event a line, `#` comments, times in seconds of unscaled time.
//   T down ID X Y | T move ID X Y | T up ID        screen pixels, origin top left
//   T downw ID X Y | T movew ID X Y                world units
//   T key NAME                                     escape back enter space up down left right p l f11
//   T keydown NAME | T keyup NAME                  the same key held from one line to the other
//   T pad attach | T pad detach                    a virtual gamepad plugged in or pulled out
//   T pad button NAME 0|1                          a south east west north back start
//                                                  leftshoulder rightshoulder dpup dpdown dpleft dpright
//   T pad axis NAME V                              leftx lefty rightx righty (-1..1, y down)
//                                                  lefttrigger righttrigger (0..1)
//   T focus 0|1 | T net 0|1 | T quit
#pragma once

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace hk {

struct ScriptEvent {
    enum class Kind { Down, Move, Up, DownWorld, MoveWorld, Key, KeyDown, KeyUp, Pad, Focus, Net, Quit };
    double time = 0.0;
    Kind kind = Kind::Quit;
    int id = 0;       // finger
    Vec2 position{};  // pixels or world units
    std::string key;  // for Key, KeyDown and KeyUp; for Pad: attach, detach, button or axis
    std::string control; // for Pad: the button's or axis's name
    double value = 0; // for Pad: a button's 0 or 1, an axis's position
    bool on = false;  // for Focus and Net
    int line = 0;     // in the file, for messages
};

struct InputScript {
    std::vector<ScriptEvent> events; // sorted by time, file order kept for equal times

    // Parses a script; on the first bad line returns false with "file:line: what is wrong".
    static bool Parse(const std::string& text, const std::string& name, InputScript& out, std::string& error);
    static bool Load(const std::string& path, InputScript& out, std::string& error);
};

} // namespace hk
