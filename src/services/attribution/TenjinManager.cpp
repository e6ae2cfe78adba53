/*
 * Connects the attribution client through coroutines and keeps the records it delivers.
 * TenjinConnect must run before milestone events can go out: SendSequence waits for Initialized,
 * which ConnectSequence sets after its first Connect. SetAttributionData and SetDeeplinkData ask
 * for the records, whose callbacks store them under recordsMutex; the Wait methods poll for them
 * once a frame, and the value and Debug methods read them under the same lock.
 */
#include "services/attribution/TenjinManager.h"

#include "engine/console/StatusEntries.h"
#include "engine/async/Wait.h"
#include "services/analytics/Endpoints.h"
#include "services/flavour/GameVersion.h"
#include "services/remotesettings/RemoteSettings.h"

namespace hk {

namespace {
// The caller must hold recordsMutex, since the record is passed by reference. A missing record, a
// missing key and an empty value all give an empty text; of two pairs with the same key the first
// wins.
std::string ValueOf(const std::optional<AttributionRecord>& record, const std::string& key)
{
    if (!record) return {};
    for (const auto& [k, v] : *record) {
        if (k == key) return v;
    }
    return {};
}

void LogRecord(const AttributionRecord& record, const char* name)
{
    for (const auto& [k, v] : record) StatusEntries::ReportLog("CustomData", name, k + " = " + v);
}
} // namespace

std::string TenjinManager::SdkKey() { return Endpoints::AttributionSdkKey(); }

void TenjinManager::Status(const std::string& text, const std::string& log)
{
    StatusEntries::Report("Analytics", "Tenjin", text, log);
}

void TenjinManager::ResetForTests()
{
    Initialized = false;
    attributionDataLogged = false;
    deeplinkDataLogged = false;
    std::lock_guard lock(recordsMutex);
    attributionData.reset();
    deeplinkData.reset();
}

void TenjinManager::TenjinConnect() { ConnectSequence(); }

Task TenjinManager::ConnectSequence()
{
    AttributionClient& client = TenjinInstance();
    // Read once, before the delay, so both branches below follow the same choice of first
    // connection or reconnection.
    const bool wasInitialized = Initialized;
    if (!wasInitialized) {
        co_await Wait::RealTime(ConnectDelaySeconds);
        client.SetAppStoreType(GameVersion::IsAndroidGooglePlayVersion() ? AppStoreType::GooglePlay : AppStoreType::Other);
        client.OptIn();
    }
    client.Connect();
    if (wasInitialized) {
        Status("Reconnected", "because the game unpaused");
        co_return;
    }
    Status("Connected", "because the game started");
    // Set last, so events waiting in SendSequence go out after Connect and a later focus takes the
    // reconnect path.
    Initialized = true;
}

void TenjinManager::OnApplicationFocus(bool hasFocus)
{
    // Focus gained during the first connection's delay is ignored, as Initialized is still false
    // then.
    if (hasFocus && Initialized) TenjinConnect();
}

void TenjinManager::SetAttributionData()
{
    TenjinInstance().GetAttributionInfo([](AttributionRecord record) {
        std::lock_guard lock(recordsMutex);
        attributionData = std::move(record);
    });
}

void TenjinManager::SetDeeplinkData()
{
    TenjinInstance().GetDeeplink([](AttributionRecord record) {
        std::lock_guard lock(recordsMutex);
        deeplinkData = std::move(record);
    });
}

void TenjinManager::WaitApplovinFlow() { Status("Waiting Applovin flow..."); }

Task TenjinManager::WaitForInitialized()
{
    while (!Initialized) co_await Wait::NextFrame();
    // Reached even when the loop never ran, so the caller resumes on the main thread either way.
    co_await Wait::MainThread();
}

Task TenjinManager::WaitForAttributionData()
{
    while (!HasAttributionData()) co_await Wait::NextFrame();
    co_await Wait::MainThread();
}

Task TenjinManager::WaitForDeeplinkData()
{
    while (!HasDeeplinkData()) co_await Wait::NextFrame();
    co_await Wait::MainThread();
}

Task TenjinManager::WaitForAttributionOrDeeplinkData()
{
    while (!HasAttributionData() && !HasDeeplinkData()) co_await Wait::NextFrame();
    co_await Wait::MainThread();
}

bool TenjinManager::HasAttributionData()
{
    std::lock_guard lock(recordsMutex);
    return attributionData.has_value();
}

bool TenjinManager::HasDeeplinkData()
{
    std::lock_guard lock(recordsMutex);
    return deeplinkData.has_value();
}

std::string TenjinManager::GetAttributionValue(const std::string& key)
{
    std::lock_guard lock(recordsMutex);
    return ValueOf(attributionData, key);
}

std::string TenjinManager::GetDeeplinkValue(const std::string& key)
{
    std::lock_guard lock(recordsMutex);
    return ValueOf(deeplinkData, key);
}

void TenjinManager::DebugAttributionData()
{
    if (attributionDataLogged) return;
    std::optional<AttributionRecord> record;
    {
        // Copied under the lock and logged outside it, so a callback storing a record need not
        // wait for the logging.
        std::lock_guard lock(recordsMutex);
        record = attributionData;
    }
    if (!record) return;
    LogRecord(*record, "AttributionData");
    attributionDataLogged = true;
}

void TenjinManager::DebugDeeplinkData()
{
    if (deeplinkDataLogged) return;
    std::optional<AttributionRecord> record;
    {
        std::lock_guard lock(recordsMutex);
        record = deeplinkData;
    }
    // Without a record the flag stays false, so a later call can still log it.
    if (!record) return;
    LogRecord(*record, "DeeplinkData");
    deeplinkDataLogged = true;
}

bool TenjinManager::GetUserIdAllowed() { return GameVersion::IsAndroidPlatform(); }

std::string TenjinManager::UserId() { return TenjinInstance().GetCustomerUserId(); }

void TenjinManager::SetUserId(const std::string& id)
{
    TenjinInstance().SetCustomerUserId(id);
    StatusEntries::ReportLog("Tenjin", "UserId", "is set to " + id);
}

// The coroutine keeps the bare pointer across the wait, so the text must outlive it. An event sent
// before the first connection is held back, not dropped.
Task TenjinManager::SendSequence(const char* event)
{
    co_await WaitForInitialized();
    TenjinInstance().SendEvent(event);
}

void TenjinManager::SendLevelMarkerA() { SendSequence("tj_level_marker_a"); }

void TenjinManager::SendLevelAchievement(char letter)
{
    static constexpr const char* Events[] = {"tj_level_achievement_a", "tj_level_achievement_b", "tj_level_achievement_c",
                                             "tj_level_achievement_d", "tj_level_achievement_e", "tj_level_achievement_f"};
    // The letter indexes the table directly, so it must lie in 'A' to 'F': 'C' - 'A' is 2, which
    // picks tj_level_achievement_c.
    SendSequence(Events[letter - 'A']);
}

int32_t TenjinManager::CVLevelCompleteMarkerA() { return RemoteSettings::CVLevelCompleteMarkerA; }

std::string TenjinManager::CVLevelCompleteMarkerALog()
{
    // On iOS a value of 12 gives " CV 12", leading space included.
    return GameVersion::IsIOSPlatform() ? " CV " + std::to_string(CVLevelCompleteMarkerA()) : std::string();
}

} // namespace hk
