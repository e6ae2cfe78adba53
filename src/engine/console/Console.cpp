#include "engine/console/Console.h"

namespace hk::Console {

namespace {
struct State {
    std::vector<ConsoleOption> options;
    std::deque<ConsoleLogLine> log;
    int listener = 0;
    bool initialised = false;
    bool trigger = false;
    bool shown = false;
    bool profilerDocked = false;
    bool mainCamera = false;
    std::string sortingLayer;
};
State& S()
{
    static State state;
    return state;
}
} // namespace

int AddOption(ConsoleOption option)
{
    S().options.push_back(std::move(option));
    return static_cast<int>(S().options.size()) - 1;
}

ConsoleOption* Option(int id)
{
    auto& o = S().options;
    return id >= 0 && id < static_cast<int>(o.size()) ? &o[static_cast<size_t>(id)] : nullptr;
}

ConsoleOption* FindOption(const std::string& category, const std::string& name)
{
    for (auto& o : S().options) {
        if (o.category == category && o.name == name) return &o;
    }
    return nullptr;
}

const std::vector<ConsoleOption>& Options() { return S().options; }

void ValueChanged(int id)
{
    if (ConsoleOption* o = Option(id)) ++o->revision;
}

void AllValuesChanged()
{
    for (auto& o : S().options) ++o.revision;
}

void SetPinned(int id, bool pinned)
{
    if (ConsoleOption* o = Option(id)) o->pinned = pinned;
}

void PinCategory(const std::string& category)
{
    for (auto& o : S().options) {
        if (o.category == category) o.pinned = true;
    }
}

void UnpinCategory(const std::string& category)
{
    for (auto& o : S().options) {
        if (o.category == category) o.pinned = false;
    }
}

void PinOption(const std::string& category, const std::string& name)
{
    if (ConsoleOption* o = FindOption(category, name)) o->pinned = true;
}

bool AnyPinned()
{
    for (const auto& o : S().options) {
        if (o.pinned) return true;
    }
    return false;
}

void CaptureLog()
{
    if (S().listener) return;
    S().listener = Log::AddListener([](LogLevel level, std::string_view text) {
        auto& log = S().log;
        log.push_back({level, std::string(text)});
        if (log.size() > MaxLogLines) log.pop_front();
    });
}

const std::deque<ConsoleLogLine>& LogLines() { return S().log; }
void ClearLog() { S().log.clear(); }

void Init()
{
    CaptureLog();
    S().initialised = true;
}
bool IsInitialised() { return S().initialised; }

void ShowTrigger() { S().trigger = true; }
void HideTrigger() { S().trigger = false; }
bool TriggerShown() { return S().trigger; }

bool IsShown() { return S().shown; }
void SetShown(bool shown)
{
    if (S().shown == shown) return;
    S().shown = shown;
    ShownChanged.Raise(shown);
}
void HideDockedConsole() { SetShown(false); }

bool ProfilerDocked() { return S().profilerDocked; }
void SetProfilerDocked(bool docked) { S().profilerDocked = docked; }

void SetUseMainCamera(bool on) { S().mainCamera = on; }
bool UsesMainCamera() { return S().mainCamera; }
void SetSortingLayer(const std::string& layer) { S().sortingLayer = layer; }
const std::string& SortingLayer() { return S().sortingLayer; }

void Reset()
{
    if (S().listener) Log::RemoveListener(S().listener);
    S() = State{};
}

} // namespace hk::Console
