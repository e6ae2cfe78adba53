// What the outside services need to know of the game, handed in by the game's flow at start-up.
// The services never include the game: every value they report or show comes through here. Each
// hook has a harmless default, so a service runs (and its tests run) without a game behind it.
#pragma once

#include "engine/platform/Device.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace hk {

struct GameHooks {
    // The installed version ("0.1.0"); its first four characters are the minor version.
    std::string version = HOOKLING_VERSION;

    // The level catalogue and timer: a level's scene number, the time of the level just played in
    // seconds (two decimals), and whether the open level lies past the last one.
    std::function<int32_t(int32_t level)> levelScene = [](int32_t level) { return level; };
    std::function<float()> levelTime = [] { return 0.0f; };
    std::function<bool()> allLevelsCompleted = [] { return false; };
    // Local progress: whole seconds of play, and whether they were counted from the first level.
    std::function<int32_t()> totalGameTime = [] { return 0; };
    std::function<bool()> totalsFromStart = [] { return false; };
    // The stored first start time and user id (absent until written).
    std::function<std::optional<std::string>()> firstOpenTime = [] { return std::nullopt; };
    std::function<void(const std::string&)> setFirstOpenTime = [](const std::string&) {};
    std::function<std::optional<std::string>()> userId = [] { return std::nullopt; };
    std::function<void(const std::string&)> setUserId = [](const std::string&) {};
    // Whether the device is a television (the screen's own test; the profile's answer by default).
    std::function<bool()> isTelevision = [] { return Device::Get<bool>("television", false); };
    // The device check's verdict, logged once the slow-device settings are in.
    std::function<void()> deviceVerdictLog = [] {};
    // A developer option's switch (the cloud's development environment).
    std::function<bool(const std::string&)> developerOption = [](const std::string&) { return false; };

    static GameHooks& Current()
    {
        static GameHooks hooks;
        return hooks;
    }
    std::string MinorVersion() const { return version.substr(0, 4); }
};

} // namespace hk
