#include "services/remotesettings/RemoteSettings.h"

#include "engine/console/StatusEntries.h"
#include "engine/async/Wait.h"
#include "engine/data/Registry.h"
#include "engine/platform/LaunchOptions.h"
#include "services/connectivity/Internet.h"
#include "services/core/GameHooks.h"
#include "services/core/NameTable.h"
#include "services/flavour/GameVersion.h"
#include "services/identity/PlayerServices.h"


namespace hk {

namespace {

constexpr float OnlinePauseSeconds = 1.0f; // before the fetch when the device was online already

// Keys whose default is a constant whatever the member held before.
constexpr const char* GooglePlayMarkerKey = "GooglePlayLevelCompleteMarkerA";
constexpr const char* GooglePlayCVMarkerKey = "GooglePlayCVLevelCompleteMarkerA";
constexpr const char* AppStoreMarkerKey = "AppStoreLevelCompleteMarkerA";
constexpr const char* AppStoreCVMarkerKey = "AppStoreCVLevelCompleteMarkerA";

void Variable(const std::string& text) { StatusEntries::ReportLog("Remote Settings", "Variable", text); }
void Variable(const std::string& key, int32_t value) { Variable(key + " = " + std::to_string(value)); }
void Variable(const std::string& key, float value) { Variable(key + " = " + FloatText(value)); }
void Variable(const std::string& key, const std::string& value) { Variable(key + " = " + value); }

// Without --remote-config there is no server to ask: the fetch fails at once.
class NoRemoteConfig : public RemoteConfig {
public:
    void SetFetchCompleted(Completed handler) override { completed = std::move(handler); }
    void FetchConfigs(const ConfigAttributes&, const ConfigAttributes&) override
    {
        if (completed) completed({ConfigRequestStatus::Failed, "no remote configuration was given (--remote-config)"});
    }
    Completed completed;
};

// The platform serves the configuration of the environment the player services started with: an
// address may name it with "{environment}" ("https://example.org/hookling/{environment}.json").
std::string EnvironmentUrl(std::string url)
{
    constexpr std::string_view Token = "{environment}";
    if (size_t at = url.find(Token); at != std::string::npos) url.replace(at, Token.size(), PlayerServices::Environment);
    return url;
}

RemoteConfig& Client()
{
    if (!RemoteConfigs::Current()) {
        const LaunchOptions& o = LaunchOptions::Current();
        if (o.remoteConfig.empty()) {
            RemoteConfigs::Set(std::make_unique<NoRemoteConfig>());
        } else {
            HttpRemoteConfig::Limits limits;
            if (o.remoteConfigTimeout > 0) limits.totalTimeoutSeconds = o.remoteConfigTimeout;
            limits.connectTimeoutSeconds = std::min(limits.connectTimeoutSeconds, limits.totalTimeoutSeconds);
            RemoteConfigs::Set(std::make_unique<HttpRemoteConfig>(EnvironmentUrl(o.remoteConfig), RemoteSettings::Schema(), limits));
        }
    }
    return *RemoteConfigs::Current();
}

} // namespace

const ConfigSchema& RemoteSettings::Schema()
{
    using K = ConfigValueKind;
    static const ConfigSchema schema{
        {"DeveloperMinorVersion", K::Text}, {"RateAppAfterLevel", K::Integer}, {"SlowDeviceRAM", K::Integer},
        {"SlowDeviceGPUs", K::Text}, {"LevelAchievementA", K::Integer}, {"LevelAchievementB", K::Integer},
        {"LevelAchievementC", K::Integer}, {"LevelAchievementD", K::Integer}, {"LevelAchievementE", K::Integer},
        {"LevelAchievementF", K::Integer}, {GooglePlayMarkerKey, K::Integer}, {GooglePlayCVMarkerKey, K::Integer},
        {AppStoreMarkerKey, K::Integer}, {AppStoreCVMarkerKey, K::Integer},
        {"RetentionDaysNotification1", K::Float}, {"RetentionDaysNotification2", K::Float},
        {"RetentionDaysNotification3", K::Float}, {"RetentionDaysNotification4", K::Float},
        {"RetentionDaysNotification5", K::Float}};
    return schema;
}

void RemoteSettings::ResetForTests()
{
    DeveloperModeAvailable = false;
    RateAppAfterLevel = DefaultRateAppAfterLevel;
    SlowDeviceRAM = DefaultSlowDeviceRAM;
    SlowDeviceGPUs = DefaultSlowDeviceGPUs;
    LevelAchievementA = 20;
    LevelAchievementB = 40;
    LevelAchievementC = 60;
    LevelAchievementD = 80;
    LevelAchievementE = 100;
    LevelAchievementF = 120;
    LevelCompleteMarkerA = DefaultLevelCompleteMarkerA;
    CVLevelCompleteMarkerA = DefaultCVLevelCompleteMarkerA;
    RetentionDaysNotification1 = 1;
    RetentionDaysNotification2 = 3;
    RetentionDaysNotification3 = 7;
    RetentionDaysNotification4 = 14;
    RetentionDaysNotification5 = 30;
    IsFetched = false;
    Fetched.Clear();
}

void RemoteSettings::Status(const std::string& text, const std::string& log)
{
    StatusEntries::Report("Remote Settings", "Status", text, log);
}

void RemoteSettings::Start() { FetchSequence(); }

Task RemoteSettings::FetchSequence()
{
    if (GameVersion::IsWebGLVersion()) co_return;
    if (!PlayerServices::InitializedAndAuthorized()) {
        Status("Waiting PlayerServices...");
        co_await PlayerServices::WaitForInitializedAndAuthorized();
    }
    if (Internet::IsOff()) {
        Status("Waiting Internet...");
        co_await Internet::WaitForInternetSwitchedOn();
    } else {
        co_await Wait::RealTime(OnlinePauseSeconds);
    }
    RemoteConfig& client = Client();
    // The completion may come from the fetch's worker: it only leaves the answer for this
    // sequence, which reads it on the main thread.
    client.SetFetchCompleted(Deliver(response));
    Status("Fetching settings...");
    client.FetchConfigs(UserAttributes, AppAttributes);
    co_await Arrival(response);
    ConfigResponse r = *response.Take();
    if (r.status != ConfigRequestStatus::Success) {
        Status("Settings not fetched", std::string("Status: ") + ToText(r.status));
        if (!r.reason.empty()) StatusEntries::ReportLog("Remote Settings", "Reason", r.reason);
        co_return;
    }
    Status(std::string("Fetched ") + PlayerServices::Environment);
    ApplyFetched(client);
}

void RemoteSettings::ApplyFetched(const RemoteConfig& config)
{
    std::string developerMinorVersion = config.GetString("DeveloperMinorVersion", "");
    DeveloperModeAvailable = developerMinorVersion == GameHooks::Current().MinorVersion();
    Variable("DeveloperMinorVersion = " + developerMinorVersion + " => DeveloperModeAvailable = " +
             (DeveloperModeAvailable ? "True" : "False"));

    RateAppAfterLevel = config.GetInt("RateAppAfterLevel", RateAppAfterLevel);
    Variable("RateAppAfterLevel", RateAppAfterLevel);
    SlowDeviceRAM = config.GetInt("SlowDeviceRAM", SlowDeviceRAM);
    Variable("SlowDeviceRAM", SlowDeviceRAM);
    SlowDeviceGPUs = config.GetString("SlowDeviceGPUs", SlowDeviceGPUs);
    Variable("SlowDeviceGPUs", SlowDeviceGPUs);
    GameHooks::Current().deviceVerdictLog();

    int32_t* achievements[] = {&LevelAchievementA, &LevelAchievementB, &LevelAchievementC,
                               &LevelAchievementD, &LevelAchievementE, &LevelAchievementF};
    for (int i = 0; i < 6; ++i) {
        std::string key = std::string("LevelAchievement") + static_cast<char>('A' + i);
        *achievements[i] = config.GetInt(key, *achievements[i]);
        Variable(key, *achievements[i]);
    }

    if (GameVersion::IsAndroidGooglePlayVersion()) {
        LevelCompleteMarkerA = config.GetInt(GooglePlayMarkerKey, DefaultLevelCompleteMarkerA);
        Variable(GooglePlayMarkerKey, LevelCompleteMarkerA);
        CVLevelCompleteMarkerA = config.GetInt(GooglePlayCVMarkerKey, DefaultCVLevelCompleteMarkerA);
    }
    if (GameVersion::IsIOSAppStoreVersion()) {
        LevelCompleteMarkerA = config.GetInt(AppStoreMarkerKey, DefaultLevelCompleteMarkerA);
        Variable(AppStoreMarkerKey, LevelCompleteMarkerA);
        CVLevelCompleteMarkerA = config.GetInt(AppStoreCVMarkerKey, DefaultCVLevelCompleteMarkerA);
        Variable(AppStoreCVMarkerKey, CVLevelCompleteMarkerA);
    }

    float* days[] = {&RetentionDaysNotification1, &RetentionDaysNotification2, &RetentionDaysNotification3,
                     &RetentionDaysNotification4, &RetentionDaysNotification5};
    for (int i = 0; i < 5; ++i) {
        *days[i] = config.GetFloat("RetentionDaysNotification" + std::to_string(i + 1), *days[i]);
    }
    for (int i = 0; i < 5; ++i) Variable("RetentionDaysNotification" + std::to_string(i + 1), *days[i]);

    IsFetched = true;
    Fetched.Raise();
}

HK_REGISTER_COMPONENT(RemoteSettings);

} // namespace hk
