#include "game/flow/ServiceHooks.h"

#include "game/camera/GameScreen.h"
#include "game/flow/Session.h"
#include "game/progress/LevelTimer.h"
#include "game/progress/LevelsManager.h"
#include "game/progress/LocalProgress.h"
#include "game/settings/GameDevice.h"
#include "game/settings/GameSettings.h"
#include "services/core/GameHooks.h"
#include "services/identity/PlayerServices.h"
#include "services/remotesettings/RemoteSettings.h"

namespace hk {

void InstallServiceHooks()
{
    static bool installed = false;
    if (installed) return;
    installed = true;

    GameHooks& hooks = GameHooks::Current();
    hooks.version = GameSettings::Version();
    // The fetched slow-device rule replaces the built-in one (the screen filter follows), then the
    // device check says its verdict.
    hooks.deviceVerdictLog = [] {
        GameDevice::ApplyRule({RemoteSettings::SlowDeviceRAM, RemoteSettings::SlowDeviceGPUs});
        GameDevice::DebugLog();
    };
    hooks.levelScene = [](int32_t level) { return LevelsManager::GetLevelScene(level); };
    hooks.levelTime = [] { return LevelTimer::TimerF2(); };
    hooks.allLevelsCompleted = [] { return LevelsManager::AllLevelsCompleted(); };
    hooks.totalGameTime = [] { return LocalProgress::TotalGameTime(); };
    hooks.totalsFromStart = [] { return LocalProgress::TotalAdRevenueAndTimeFromStart(); };
    hooks.firstOpenTime = [] { return LocalProgress::FirstOpenDataTime(); };
    hooks.setFirstOpenTime = [](const std::string& t) { LocalProgress::SetFirstOpenDataTime(t); };
    hooks.userId = [] { return LocalProgress::UserId(); };
    hooks.setUserId = [](const std::string& id) { LocalProgress::SetUserId(id); };
    hooks.developerOption = [](const std::string& key) { return LocalProgress::DeveloperOption(key); };
    hooks.isTelevision = [] { return GameScreen::IsTv(); };

    // Coming back to the foreground retries whatever the player services have not done yet.
    Session::Resumed.Subscribe([] {
        if (PlayerServices::instance) PlayerServices::instance->InitializeAndAuthorize();
    });
}

} // namespace hk
