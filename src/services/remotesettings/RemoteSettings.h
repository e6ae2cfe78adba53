// The game's remotely tunable values. Each has a built-in default in force from the first frame;
// once per run, after the player services are signed in and the device is online, the values are
// fetched and replace the defaults. Readers read when they need a value and may listen to Fetched.
// This is the one place that lists the remote keys.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "services/core/Mailbox.h"
#include "services/remotesettings/RemoteConfig.h"

#include <cstdint>
#include <string>

namespace hk {

class RemoteSettings : public Component {
public:
    static constexpr int32_t DefaultRateAppAfterLevel = 30;
    static constexpr int32_t DefaultSlowDeviceRAM = 2100; // megabytes
    static constexpr const char* DefaultSlowDeviceGPUs = "Adreno (TM) 615, Adreno (TM) 510";
    static constexpr int32_t DefaultLevelCompleteMarkerA = 60;
    static constexpr int32_t DefaultCVLevelCompleteMarkerA = 63;

    static inline bool DeveloperModeAvailable = false;
    static inline int32_t RateAppAfterLevel = DefaultRateAppAfterLevel;
    static inline int32_t SlowDeviceRAM = DefaultSlowDeviceRAM;
    static inline std::string SlowDeviceGPUs = DefaultSlowDeviceGPUs;
    static inline int32_t LevelAchievementA = 20;
    static inline int32_t LevelAchievementB = 40;
    static inline int32_t LevelAchievementC = 60;
    static inline int32_t LevelAchievementD = 80;
    static inline int32_t LevelAchievementE = 100;
    static inline int32_t LevelAchievementF = 120;
    static inline int32_t LevelCompleteMarkerA = DefaultLevelCompleteMarkerA;
    static inline int32_t CVLevelCompleteMarkerA = DefaultCVLevelCompleteMarkerA;
    static inline float RetentionDaysNotification1 = 1; // days
    static inline float RetentionDaysNotification2 = 3;
    static inline float RetentionDaysNotification3 = 7;
    static inline float RetentionDaysNotification4 = 14;
    static inline float RetentionDaysNotification5 = 30;
    static inline bool IsFetched = false;
    // Raised once on the main thread, right after IsFetched became true.
    static inline Event<> Fetched;

    static inline ConfigAttributes UserAttributes;
    static inline ConfigAttributes AppAttributes;

    // Every key a fetched configuration may carry, with its type.
    static const ConfigSchema& Schema();
    // Back to the built-in defaults (tests; a run never goes back).
    static void ResetForTests();

    void Start() override;

private:
    Task FetchSequence();
    static void Status(const std::string& text, const std::string& log = {});
    static void ApplyFetched(const RemoteConfig& config);

    Mailbox<ConfigResponse> response;
};

} // namespace hk
