// Debug console: a log view and a panel of named options grouped by category, some pinned on
// screen, opened from an on-screen trigger. This holds the console's data and switches; the overlay
// (ConsoleOverlay) draws it with Dear ImGui once the console is initialised.
//
// Options are text entries (a status line with a getter and an optional setter), switches (a
// boolean getter and setter) or actions (a button). Options are never removed.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace hk {

enum class ConsoleOptionKind { Text, Switch, Action };

struct ConsoleOption {
    ConsoleOptionKind kind = ConsoleOptionKind::Text;
    std::string name;     // displayed name
    std::string category;
    std::function<std::string()> get;
    std::function<void(const std::string&)> set; // empty: read-only
    std::function<bool()> getSwitch;             // switches
    std::function<void(bool)> setSwitch;
    std::function<void()> invoke;                // actions
    int sortPriority = 0;
    bool pinned = false;
    int revision = 0;     // bumped by ValueChanged so the overlay knows to redraw
};

struct ConsoleLogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

namespace Console {

constexpr size_t MaxLogLines = 500; // older lines scroll away

// Returns the option's id (its index; options are never removed).
int AddOption(ConsoleOption option);
ConsoleOption* Option(int id);
ConsoleOption* FindOption(const std::string& category, const std::string& name);
const std::vector<ConsoleOption>& Options();
void ValueChanged(int id);
// Every option's value is read anew (an options object changed one of its properties).
void AllValuesChanged();
void SetPinned(int id, bool pinned);
void PinCategory(const std::string& category);
void UnpinCategory(const std::string& category);
// Pins the option of that category and displayed name, if there is one.
void PinOption(const std::string& category, const std::string& name);
bool AnyPinned();

// Starts copying log lines into the console's log view.
void CaptureLog();
const std::deque<ConsoleLogLine>& LogLines();
void ClearLog();

// The overlay draws nothing before Init; Init is idempotent.
void Init();
bool IsInitialised();

// The on-screen trigger that opens the panel.
void ShowTrigger();
void HideTrigger();
bool TriggerShown();

// The panel (log view, options, status entries). ShownChanged reports every change.
bool IsShown();
void SetShown(bool shown);
inline Event<bool> ShownChanged;
// Hides the panel where it is docked (the same panel here: there is one).
void HideDockedConsole();

// The frame-time and physics-step graph, docked in a corner of the screen while the console is on.
bool ProfilerDocked();
void SetProfilerDocked(bool docked);

// Where the overlay is drawn: within the main camera's viewport (else the whole screen), and in
// which sorting layer (empty: none named; the overlay is one pass drawn above the interface).
void SetUseMainCamera(bool on);
bool UsesMainCamera();
void SetSortingLayer(const std::string& layer);
const std::string& SortingLayer();

// Forget everything (tests).
void Reset();

} // namespace Console
} // namespace hk
