#include "game/flow/ServiceHooks.h"

#include "devtools/DevToolHooks.h"
#include "devtools/SROptions.h"
#include "game/ui/LevelButton.h"
#include "services/flavour/GameVersion.h"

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

    DevToolHooks& dev = DevToolHooks::Current();
    dev.readFlag = [](const std::string& key) {
        return key == LocalProgress::DeveloperModeKey ? LocalProgress::DeveloperMode() : LocalProgress::DeveloperOption(key);
    };
    dev.writeFlag = [](const std::string& key, bool on) {
        if (key == LocalProgress::DeveloperModeKey) {
            LocalProgress::SetDeveloperMode(on);
        } else {
            LocalProgress::SetDeveloperOption(key, on);
        }
    };
    dev.remoteFetched = [] { return RemoteSettings::IsFetched; };
    dev.developerModeAvailable = [] { return RemoteSettings::DeveloperModeAvailable; };
    dev.remoteSettingsFetched = &RemoteSettings::Fetched;
    dev.unlockAllLevels = [] { LevelsManager::SetOpenLevel(LevelsManager::MaxLevel() + 1); };
    dev.lockAllLevels = [] {
        LevelsManager::SetOpenLevel(1);
        LevelsManager::SetCurrentLevel(1);
    };
    dev.isTvDevice = [] { return GameVersion::IsTvDevice(); };
    // The strip shows the new locks without being reopened.
    SROptions::UnlockAllLevelsOptionSet.Subscribe([] { LevelButton::UpdateAllButtons(); });
    SROptions::LockAllLevelsOptionSet.Subscribe([] { LevelButton::UpdateAllButtons(); });

    // Coming back to the foreground retries whatever the player services have not done yet.
    Session::Resumed.Subscribe([] {
        if (PlayerServices::instance) PlayerServices::instance->InitializeAndAuthorize();
    });
}

} // namespace hk
