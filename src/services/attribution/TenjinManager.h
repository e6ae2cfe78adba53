// The adapter to the install-attribution service: connects its client when the hub starts it and
// again after each return from the background, asks once per launch for the attribution and
// deferred deep-link records (kept for the custom data), exchanges the customer user id, and sends
// the milestone events.
#pragma once

#include "engine/async/Task.h"
#include "services/attribution/AttributionClient.h"

#include <mutex>
#include <optional>
#include <string>

namespace hk {

struct TenjinManager {
    static constexpr float ConnectDelaySeconds = 1.0f; // unscaled, before the first connection

    static inline bool Initialized = false;
    static inline bool attributionDataLogged = false;
    static inline bool deeplinkDataLogged = false;

    // The service key: a build setting (HOOKLING_ATTRIBUTION_SDK_KEY). Never logged.
    static std::string SdkKey();
    static AttributionClient& TenjinInstance() { return AttributionClients::ForKey(SdkKey()); }

    static void TenjinConnect();
    static void SetAttributionData();
    static void SetDeeplinkData();
    static void WaitApplovinFlow();

    static Task WaitForInitialized();
    static Task WaitForAttributionData();
    static Task WaitForDeeplinkData();
    static Task WaitForAttributionOrDeeplinkData();

    static bool HasAttributionData();
    static bool HasDeeplinkData();
    static std::string GetAttributionValue(const std::string& key);
    static std::string GetDeeplinkValue(const std::string& key);
    // Write every pair of the record to the log, once per run; only when the record is present.
    static void DebugAttributionData();
    static void DebugDeeplinkData();

    static bool GetUserIdAllowed();
    static std::string UserId();
    static void SetUserId(const std::string& id);

    static void SendLevelMarkerA();
    static void SendLevelAchievement(char letter); // 'A' to 'F'
    static void SendLevelAchievementA() { SendLevelAchievement('A'); }
    static void SendLevelAchievementB() { SendLevelAchievement('B'); }
    static void SendLevelAchievementC() { SendLevelAchievement('C'); }
    static void SendLevelAchievementD() { SendLevelAchievement('D'); }
    static void SendLevelAchievementE() { SendLevelAchievement('E'); }
    static void SendLevelAchievementF() { SendLevelAchievement('F'); }

    static int32_t CVLevelCompleteMarkerA();
    static std::string CVLevelCompleteMarkerALog();

    // The focus handler: coming back to the foreground reconnects a connected client.
    static void OnApplicationFocus(bool hasFocus);
    static void ResetForTests();

private:
    static Task ConnectSequence();
    static Task SendSequence(const char* event); // one of the table's names (static storage)
    static void Status(const std::string& text, const std::string& log = {});

    // The records arrive from the client, maybe on another thread: guarded, and only stored there.
    static inline std::mutex recordsMutex;
    static inline std::optional<AttributionRecord> attributionData;
    static inline std::optional<AttributionRecord> deeplinkData;
};

} // namespace hk
