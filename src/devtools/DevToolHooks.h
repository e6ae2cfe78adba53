// What the developer tools need of the layers above them, handed in by the game at start-up. The
// tools never include the game or the services: the stored switches, the remote verdict on
// developer mode, the level actions and the device class all come through here. Each hook has a
// harmless default (nothing stored, never fetched, not a television), so the tools and their tests
// run without a game behind them.
#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <string>

namespace hk {

struct DevToolHooks {
    // A stored boolean of the preferences ("DeveloperMode" and the options' own keys), saved at once.
    std::function<bool(const std::string& key)> readFlag = [](const std::string&) { return false; };
    std::function<void(const std::string& key, bool value)> writeFlag = [](const std::string&, bool) {};
    // The remote settings: fetched yet, and whether the fetched ones allow developer mode.
    std::function<bool()> remoteFetched = [] { return false; };
    std::function<bool()> developerModeAvailable = [] { return false; };
    // Raised once when the remote settings have been fetched (null: they never are).
    Event<>* remoteSettingsFetched = nullptr;
    // The options panel's level actions.
    std::function<void()> unlockAllLevels = [] {};
    std::function<void()> lockAllLevels = [] {};
    std::function<bool()> isTvDevice = [] { return false; };

    static DevToolHooks& Current()
    {
        static DevToolHooks hooks;
        return hooks;
    }
};

} // namespace hk
