// SROptions: the developer options panel's switches and actions. Every switch is a stored boolean
// under its own name (default false, saved at once on each write); the "Settings" switches read
// false while developer mode is off, whatever is stored. The one object, Current, is created once
// the first scene has loaded and registered with the console, where each option becomes a switch
// or an action button in its category.
#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hk {

class SROptions {
public:
    enum class Kind { Switch, Action };
    // One member of the options object, in declaration order.
    struct Member {
        const char* name;        // the property's name and its stored key
        Kind kind;
        const char* category;
        const char* displayName;
        bool needsDeveloperMode; // reads false while developer mode is off
    };
    static const std::vector<Member>& Members();

    static SROptions* Current() { return current.get(); }
    // Creates Current and registers it with the console; a second call does nothing.
    static void CreateCurrent();
    static void ResetForTests();

    // Switches by property name; an unknown name reads false and writes nothing.
    bool Get(const std::string& name) const;
    void Set(const std::string& name, bool value);
    void Invoke(const std::string& name);

    bool InternetCategoryPin() const { return Get("InternetCategoryPin"); }
    bool PlayerServicesCategoryPin() const { return Get("PlayerServicesCategoryPin"); }
    bool RemoteSettingsCategoryPin() const { return Get("RemoteSettingsCategoryPin"); }
    bool AnalyticsCategoryPin() const { return Get("AnalyticsCategoryPin"); }
    bool RateAppCategoryPin() const { return Get("RateAppCategoryPin"); }
    bool CustomDataCategoryPin() const { return Get("CustomDataCategoryPin"); }
    bool NotificationsCategoryPin() const { return Get("NotificationsCategoryPin"); }
    bool DevLogCategoryPin() const { return Get("DevLogCategoryPin"); }
    bool DebugButtonsOption() const { return Get("DebugButtonsOption"); }
    bool ShowLevelTouchOption() const { return Get("ShowLevelTouchOption"); }
    bool PlayerServicesDevelopmentEnvironmentOption() const { return Get("PlayerServicesDevelopmentEnvironmentOption"); }
    bool PinMainWidgetsOption() const { return Get("PinMainWidgetsOption"); }

    static inline Event<bool> DebugButtonsOptionSet;
    static inline Event<bool> ShowLevelTouchOptionSet;
    static inline Event<> UnlockAllLevelsOptionSet;
    static inline Event<> LockAllLevelsOptionSet;
    // (sender, property name): the panel refreshes.
    Event<SROptions*, const std::string&> PropertyChanged;
    void OnPropertyChanged(const std::string& propertyName);

private:
    static const Member* Find(const std::string& name);
    static inline std::unique_ptr<SROptions> current;
};

} // namespace hk
