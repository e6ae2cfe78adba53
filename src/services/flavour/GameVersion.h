// Which store flavour this build is, which platform it runs on and whether the device is a
// television: the three answers every flavour-dependent service switches on.
#pragma once

#include "engine/core/Component.h"
#include "services/flavour/GameVersionData.h"

#include <optional>
#include <string>

namespace hk {

class GameVersion : public Component {
public:
    using BuildVersionType = hk::BuildVersionType;

    static inline std::optional<GameVersionData> gameVersionData; // the loaded asset

    // Loads the asset of a flavour ("" for the build's own). The app calls it before the main
    // scene so that a wrong --flavour stops the start with an error; Awake loads the build's own
    // when nobody chose one.
    static bool Select(const std::string& flavour, std::string& error);
    static void ResetForTests() { gameVersionData.reset(); }

    static BuildVersionType BuildVersion();
    static std::string BuildVersionName();
    static bool IsAndroidGooglePlayVersion() { return BuildVersion() == BuildVersionType::AndroidGooglePlay; }
    static bool IsAndroidSberVersion() { return BuildVersion() == BuildVersionType::AndroidSber; }
    static bool IsIOSAppStoreVersion() { return BuildVersion() == BuildVersionType::IOSAppStore; }
    static bool IsWebGLPokiVersion() { return BuildVersion() == BuildVersionType::WebGLPoki; }
    static bool IsWebGLVersion() { return BuildVersion() == BuildVersionType::WebGLPoki; }
    static bool IsDesktopVersion() { return BuildVersion() == BuildVersionType::Desktop; }

    // The platform and device type come from the device profile ("platform": android, ios, webgl
    // or desktop; "deviceType": handheld, desktop or console), a desktop by default.
    static bool IsAndroidPlatform() { return Platform() == "android"; }
    static bool IsIOSPlatform() { return Platform() == "ios"; }
    static bool IsWebGLPlatform() { return Platform() == "webgl"; }
    static bool IsHandheldDevice() { return DeviceType() == "handheld"; }
    static bool IsDesktopDevice() { return DeviceType() == "desktop"; }
    static bool IsConsoleDevice() { return DeviceType() == "console"; }
    static bool IsTvDevice();

    // The store flavour with a review service and local notifications, on a device that is no TV.
    static bool IsGooglePlayPhone() { return IsAndroidGooglePlayVersion() && !IsTvDevice(); }

    // Checks the profile's platform and device type; `error` names the field.
    static bool CheckProfile(std::string& error);

    void Awake() override;
    void Update() override;

private:
    static std::string Platform();
    static std::string DeviceType();

    bool logged = false;
};

} // namespace hk
