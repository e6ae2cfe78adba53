#include "devtools/SROptions.h"

#include "devtools/DevToolHooks.h"
#include "devtools/DeveloperMode.h"
#include "devtools/SRHelper.h"
#include "engine/console/Console.h"

namespace hk {

namespace {

// What writing a category pin does: pin or unpin the category; some re-pin the main widgets when
// turned off, so that a main widget of that category stays up while the main widgets are pinned.
struct PinSwitch {
    const char* option;
    const char* category;
    bool repinsMainWidgets;
};
constexpr PinSwitch PinSwitches[] = {
    {"InternetCategoryPin", "Internet", false},
    {"PlayerServicesCategoryPin", "Player Services", false},
    {"RemoteSettingsCategoryPin", "Remote Settings", true},
    {"AnalyticsCategoryPin", "Analytics", true},
    {"RateAppCategoryPin", "Rate App", false},
    {"CustomDataCategoryPin", "CustomData", true},
    {"NotificationsCategoryPin", "Notifications", true},
    {"DevLogCategoryPin", "Dev", false},
};

} // namespace

const std::vector<SROptions::Member>& SROptions::Members()
{
    static const std::vector<Member> members{
        {"InternetCategoryPin", Kind::Switch, "Widgets", "Internet", false},
        {"PlayerServicesCategoryPin", Kind::Switch, "Widgets", "Player Services", false},
        {"RemoteSettingsCategoryPin", Kind::Switch, "Widgets", "Remote Settings", false},
        {"AnalyticsCategoryPin", Kind::Switch, "Widgets", "Analytics", false},
        {"RateAppCategoryPin", Kind::Switch, "Widgets", "Rate App", false},
        {"CustomDataCategoryPin", Kind::Switch, "Widgets", "CustomData", false},
        {"NotificationsCategoryPin", Kind::Switch, "Widgets", "Notifications", false},
        {"DevLogCategoryPin", Kind::Switch, "Widgets", "Dev Log", false},
        {"DebugButtonsOption", Kind::Switch, "Settings", "Show Debug Buttons", true},
        {"ShowLevelTouchOption", Kind::Switch, "Settings", "Show Level Touch", true},
        {"PlayerServicesDevelopmentEnvironmentOption", Kind::Switch, "Settings", "Use Development Remote Settings", true},
        {"PinMainWidgetsOption", Kind::Switch, "Settings", "Pin/Unpin Main Widgets", true},
        {"UnlockAllLevelsOption", Kind::Action, "Actions", "Unlock All Levels", false},
        {"LockAllLevelsOption", Kind::Action, "Actions", "Lock All Levels", false},
    };
    return members;
}

const SROptions::Member* SROptions::Find(const std::string& name)
{
    for (const Member& m : Members()) {
        if (name == m.name) return &m;
    }
    return nullptr;
}

void SROptions::CreateCurrent()
{
    if (current) return;
    current = std::make_unique<SROptions>();
    SROptions* self = current.get();
    for (const Member& m : Members()) {
        ConsoleOption o;
        o.name = m.displayName;
        o.category = m.category;
        std::string name = m.name;
        if (m.kind == Kind::Switch) {
            o.kind = ConsoleOptionKind::Switch;
            o.getSwitch = [self, name] { return self->Get(name); };
            o.setSwitch = [self, name](bool v) { self->Set(name, v); };
        } else {
            o.kind = ConsoleOptionKind::Action;
            o.invoke = [self, name] { self->Invoke(name); };
        }
        Console::AddOption(std::move(o));
    }
}

void SROptions::ResetForTests()
{
    current.reset();
    DebugButtonsOptionSet.Clear();
    ShowLevelTouchOptionSet.Clear();
    UnlockAllLevelsOptionSet.Clear();
    LockAllLevelsOptionSet.Clear();
}

bool SROptions::Get(const std::string& name) const
{
    const Member* m = Find(name);
    if (!m || m->kind != Kind::Switch) return false;
    if (m->needsDeveloperMode && !DeveloperMode::Enabled()) return false;
    return DevToolHooks::Current().readFlag(name);
}

void SROptions::Set(const std::string& name, bool value)
{
    const Member* m = Find(name);
    if (!m || m->kind != Kind::Switch) return;
    DevToolHooks::Current().writeFlag(name, value);
    for (const PinSwitch& p : PinSwitches) {
        if (name != p.option) continue;
        if (value) {
            Console::PinCategory(p.category);
        } else {
            Console::UnpinCategory(p.category);
            if (p.repinsMainWidgets && PinMainWidgetsOption()) SRHelper::PinMainWidgets();
        }
    }
    if (name == "DebugButtonsOption") DebugButtonsOptionSet.Raise(value);
    if (name == "ShowLevelTouchOption") ShowLevelTouchOptionSet.Raise(value);
    if (name == "PinMainWidgetsOption") {
        if (value) {
            SRHelper::PinMainWidgets();
        } else {
            SRHelper::UnpinMainWidgets();
        }
    }
    OnPropertyChanged(name);
}

void SROptions::Invoke(const std::string& name)
{
    if (name == "UnlockAllLevelsOption") {
        DevToolHooks::Current().unlockAllLevels();
        UnlockAllLevelsOptionSet.Raise();
    } else if (name == "LockAllLevelsOption") {
        DevToolHooks::Current().lockAllLevels();
        LockAllLevelsOptionSet.Raise();
    }
}

void SROptions::OnPropertyChanged(const std::string& propertyName)
{
    PropertyChanged.Raise(this, propertyName);
    Console::AllValuesChanged();
}

} // namespace hk
