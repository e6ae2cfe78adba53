#include "engine/input/InputScript.h"

#include "engine/core/ReadFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <array>
#include <fstream>
#include <sstream>

namespace hk {

namespace {

constexpr size_t MaxScriptBytes = 4u << 20;  // a long solution is a few kilobytes
constexpr double MaxScriptTime = 1.0e6;       // seconds: eleven days of play
constexpr double MaxCoordinate = 1.0e6;       // pixels or world units
constexpr int MaxFingerId = 255;

constexpr std::array<const char*, 12> ScriptPadButtons{"a", "b", "x", "y", "back", "start", "leftshoulder", "rightshoulder",
                                                       "dpup", "dpdown", "dpleft", "dpright"};
constexpr std::array<const char*, 6> ScriptPadAxes{"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
constexpr std::array ScriptKeyNames{"escape", "back", "enter", "space", "up", "down", "left", "right", "p", "l", "f11"};

bool ReadNumber(std::istringstream& in, double& out)
{
    in >> out;
    return !in.fail() && std::isfinite(out) && std::fabs(out) <= MaxCoordinate;
}

// A word of the script as quoted in a message: a megabyte of garbage is not echoed whole.
std::string Quoted(const std::string& word)
{
    return "'" + (word.size() > 40 ? word.substr(0, 40) + "..." : word) + "'";
}

// Plain decimal seconds ("2", "0.75", ".5"): no sign, exponent, hexadecimal, nan or inf, each of
// which std::stod takes and none of which a script means.
bool IsDecimal(const std::string& text)
{
    size_t digits = 0, dots = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.') {
            ++dots;
        } else {
            return false;
        }
    }
    return digits > 0 && dots <= 1;
}

} // namespace

bool InputScript::Parse(const std::string& text, const std::string& name, InputScript& out, std::string& error)
{
    out.events.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string first;
        if (!(in >> first)) continue;
        auto fail = [&](const std::string& what) {
            error = name + ":" + std::to_string(number) + ": " + what;
            return false;
        };
        ScriptEvent e;
        e.line = number;
        if (first[0] == '-' && IsDecimal(first.substr(1))) return fail("the time must not be negative");
        if (!IsDecimal(first)) return fail(Quoted(first) + " is not a time in seconds (a decimal number such as 2.5)");
        e.time = std::strtod(first.c_str(), nullptr);
        if (!(e.time <= MaxScriptTime)) return fail("the time " + Quoted(first) + " is beyond " + std::to_string(static_cast<int>(MaxScriptTime)) + " s");
        std::string verb;
        if (!(in >> verb)) return fail("missing event after the time");
        auto readId = [&]() {
            double id = 0;
            if (!ReadNumber(in, id) || id < 0 || id > MaxFingerId || id != std::floor(id)) return false;
            e.id = static_cast<int>(id);
            return true;
        };
        auto readPoint = [&]() {
            double x = 0, y = 0;
            if (!ReadNumber(in, x) || !ReadNumber(in, y)) return false;
            e.position = {static_cast<float>(x), static_cast<float>(y)};
            return true;
        };
        if (verb == "down" || verb == "move" || verb == "downw" || verb == "movew") {
            if (!readId()) return fail(verb + " needs a finger id (a whole number from 0 to " + std::to_string(MaxFingerId) + ")");
            if (!readPoint()) return fail(verb + " needs X and Y (finite numbers)");
            e.kind = verb == "down" ? ScriptEvent::Kind::Down
                   : verb == "move" ? ScriptEvent::Kind::Move
                   : verb == "downw" ? ScriptEvent::Kind::DownWorld
                                     : ScriptEvent::Kind::MoveWorld;
        } else if (verb == "up") {
            if (!readId()) return fail("up needs a finger id (a whole number from 0 to " + std::to_string(MaxFingerId) + ")");
            e.kind = ScriptEvent::Kind::Up;
        } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
            if (!(in >> e.key)) return fail(verb + " needs a key name");
            if (std::find(ScriptKeyNames.begin(), ScriptKeyNames.end(), e.key) == ScriptKeyNames.end()) {
                return fail("unknown key " + Quoted(e.key) + " (escape, back, enter, space, up, down, left, right, p, l, f11)");
            }
            e.kind = verb == "key" ? ScriptEvent::Kind::Key : verb == "keydown" ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
        } else if (verb == "pad") {
            if (!(in >> e.key) || (e.key != "attach" && e.key != "detach" && e.key != "button" && e.key != "axis"))
                return fail("pad needs attach, detach, button NAME 0|1 or axis NAME VALUE");
            if (e.key == "button" || e.key == "axis") {
                const bool button = e.key == "button";
                auto known = [](const auto& names, const std::string& word) { return std::find(names.begin(), names.end(), word) != names.end(); };
                if (!(in >> e.control) || !(button ? known(ScriptPadButtons, e.control) : known(ScriptPadAxes, e.control)))
                    return fail(std::string("unknown pad ") + (button ? "button " : "axis ") + Quoted(e.control));
                if (!ReadNumber(in, e.value)) return fail("pad " + e.key + " needs a value");
                if (button ? (e.value != 0 && e.value != 1) : (e.value < -1 || e.value > 1))
                    return fail(button ? "a pad button is 0 or 1" : "a pad axis is from -1 to 1");
            }
            e.kind = ScriptEvent::Kind::Pad;
        } else if (verb == "focus" || verb == "net") {
            std::string v;
            if (!(in >> v) || (v != "0" && v != "1")) return fail(verb + " needs 0 or 1");
            e.on = v == "1";
            e.kind = verb == "focus" ? ScriptEvent::Kind::Focus : ScriptEvent::Kind::Net;
        } else if (verb == "quit") {
            e.kind = ScriptEvent::Kind::Quit;
        } else {
            return fail("unknown event " + Quoted(verb));
        }
        std::string extra;
        if (in >> extra) return fail("unexpected " + Quoted(extra) + " at the end of the line");
        out.events.push_back(e);
    }
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return true;
}

bool InputScript::Load(const std::string& path, InputScript& out, std::string& error)
{
    std::string text;
    switch (ReadWholeFile(path, text, error, MaxScriptBytes)) {
    case ReadFileStatus::Ok: return Parse(text, path, out, error);
    case ReadFileStatus::Missing: error = path + ": file not found"; return false;
    case ReadFileStatus::Failed: return false;
    }
    return false;
}

} // namespace hk
