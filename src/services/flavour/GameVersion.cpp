/*
 * Answers which flavour, platform and device type the program runs as. The flavour sits in one
 * static optional filled by Select, while platform and device type are read from the device
 * profile at each call. As a component it loads the default flavour if none was selected, then
 * reports the flavour's name once.
 */
#include "services/flavour/GameVersion.h"

#include "engine/console/StatusEntries.h"
#include "engine/core/Log.h"
#include "engine/data/Registry.h"
#include "engine/platform/Device.h"
#include "services/core/GameHooks.h"

#include <array>
#include <algorithm>

namespace hk {

namespace {
constexpr std::array Platforms{"android", "ios", "webgl", "desktop"};
constexpr std::array DeviceTypes{"handheld", "desktop", "console"};

bool CheckChoice(const char* key, const auto& choices, std::string& error)
{
    const nlohmann::json& p = Device::Profile();
    auto it = p.find(key);
    // A missing key passes because the getters supply a default for it; a present one must be a
    // string from the list.
    if (it == p.end()) return true;
    if (it->is_string() && std::find(choices.begin(), choices.end(), it->get<std::string>()) != choices.end()) return true;
    std::string list;
    for (const char* c : choices) list += std::string(list.empty() ? "" : ", ") + c;
    error = std::string("device profile: field '") + key + "': expected one of " + list;
    return false;
}
} // namespace

bool GameVersion::Select(const std::string& flavour, std::string& error)
{
    // Loading into a local first means that a failed load leaves the earlier flavour in place.
    GameVersionData data;
    if (!GameVersionData::Load(flavour, data, error)) return false;
    gameVersionData = data;
    return true;
}

bool GameVersion::CheckProfile(std::string& error)
{
    return CheckChoice("platform", Platforms, error) && CheckChoice("deviceType", DeviceTypes, error);
}

BuildVersionType GameVersion::BuildVersion()
{
    // Until a flavour is loaded the answer is Undefined, which makes every store and desktop
    // version test false.
    return gameVersionData ? gameVersionData->BuildVersion() : BuildVersionType::Undefined;
}

std::string GameVersion::BuildVersionName() { return ToText(BuildVersion()); }

std::string GameVersion::Platform() { return Device::Get<std::string>("platform", "desktop"); }

std::string GameVersion::DeviceType()
{
    std::string platform = Platform();
    // Without an explicit deviceType, android and ios count as handheld and the other platforms as
    // desktop; "console" comes only from the profile.
    return Device::Get<std::string>("deviceType", platform == "android" || platform == "ios" ? "handheld" : "desktop");
}

bool GameVersion::IsTvDevice() { return GameHooks::Current().isTelevision(); }

void GameVersion::Awake()
{
    if (gameVersionData) return;
    std::string error;
    if (!Select("", error)) Log::Error("Game Version: " + error);
}

void GameVersion::Update()
{
    if (logged) {
        Component::Update(); // nothing more to do in later frames
        return;
    }
    logged = true;
    StatusEntries::ReportLog("Game", "Version", BuildVersionName());
}

HK_REGISTER_COMPONENT(GameVersion);

} // namespace hk
