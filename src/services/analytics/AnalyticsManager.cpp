#include "services/analytics/AnalyticsManager.h"

#include "engine/console/StatusEntries.h"
#include "engine/async/Wait.h"
#include "engine/core/Time.h"
#include "engine/data/Registry.h"
#include "engine/platform/Focus.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/analytics/FirebaseManager.h"
#include "services/attribution/TenjinManager.h"
#include "services/core/GameHooks.h"
#include "services/core/NameTable.h"
#include "services/flavour/GameVersion.h"
#include "services/remotesettings/RemoteSettings.h"


namespace hk {

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }

int32_t Threshold(char letter)
{
    const int32_t thresholds[] = {RemoteSettings::LevelAchievementA, RemoteSettings::LevelAchievementB,
                                  RemoteSettings::LevelAchievementC, RemoteSettings::LevelAchievementD,
                                  RemoteSettings::LevelAchievementE, RemoteSettings::LevelAchievementF};
    return thresholds[letter - 'A'];
}
} // namespace

bool ApplovinFlow::Completed()
{
    bool hasConsentFlow = (GameVersion::IsAndroidGooglePlayVersion() && !GameVersion::IsTvDevice()) ||
                          GameVersion::IsIOSAppStoreVersion();
    return !hasConsentFlow;
}

void AnalyticsManager::Start() { StartSequence(); }

void AnalyticsManager::OnEnable() { focusSubscription = Focus::Changed.Subscribe(&TenjinManager::OnApplicationFocus); }

void AnalyticsManager::OnDisable() { Focus::Changed.Unsubscribe(focusSubscription); }

// The clients send what they hold; cheap when nothing waits.
void AnalyticsManager::Update()
{
    AnalyticsClients::Current().Pump(Time::unscaledTime);
    TenjinManager::TenjinInstance().Pump(Time::unscaledTime);
}

Task AnalyticsManager::StartSequence()
{
    if (!ApplovinFlow::Completed()) {
        FirebaseManager::WaitApplovinFlow();
        TenjinManager::WaitApplovinFlow();
        while (!ApplovinFlow::Completed()) co_await Wait::NextFrame();
    }
    FirebaseManager::Init();
    TenjinManager::TenjinConnect();
    TenjinManager::SetAttributionData();
    TenjinManager::SetDeeplinkData();
}

void AnalyticsManager::OnLevelCompleted(int32_t levelIndex, bool completedForTheFirstTime, bool completedWithSkip)
{
    const GameHooks& game = GameHooks::Current();
    const int32_t levelScene = game.levelScene(levelIndex);
    const float completionTime = game.levelTime();
    const bool completedAfterAllLevelsCompleted = game.allLevelsCompleted();
    FirebaseManager::SendLevelCompleted(levelIndex, levelScene, completedForTheFirstTime, completedWithSkip,
                                        completionTime, completedAfterAllLevelsCompleted);
    StatusEntries::Report("Analytics", "Event", "Level " + std::to_string(levelIndex) + " completed",
                    "levelIndex " + std::to_string(levelIndex) + ", levelScene " + std::to_string(levelScene) +
                        ", completedForTheFirstTime " + TrueFalse(completedForTheFirstTime) + ", completedWithSkip " +
                        TrueFalse(completedWithSkip) + ", completionTime " + FloatText(completionTime));
    // Replays and skips of levels passed before never make milestones.
    if (!completedForTheFirstTime) return;

    if (levelIndex == RemoteSettings::LevelCompleteMarkerA)
        SendLevelMarkerA();
    else
        StatusEntries::ReportNotLog("Analytics", "Marker", "");

    for (char letter = 'A'; letter <= 'F'; ++letter) {
        if (levelIndex == Threshold(letter)) {
            SendLevelAchievement(letter);
            return;
        }
    }
    StatusEntries::ReportNotLog("Analytics", "Achievement", "");
}

void AnalyticsManager::SendLevelMarkerA()
{
    FirebaseManager::SendLevelMarkerA();
    TenjinManager::SendLevelMarkerA();
    StatusEntries::Report("Analytics", "Marker",
                    "Level " + std::to_string(RemoteSettings::LevelCompleteMarkerA) + " Marker A" +
                        TenjinManager::CVLevelCompleteMarkerALog());
}

std::string AnalyticsManager::GetLevelAchievementText(char letter, int32_t threshold)
{
    const GameHooks& game = GameHooks::Current();
    return "Lev" + std::to_string(threshold) + " Ach" + letter + " " + std::to_string(game.totalGameTime()) + "s" +
           (game.totalsFromStart() ? "!" : "?");
}

std::string AnalyticsManager::GetLevelAchievementLog(char letter, int32_t threshold)
{
    const GameHooks& game = GameHooks::Current();
    return std::string("LevelAchievement") + letter + " sent at Level " + std::to_string(threshold) +
           " with TotalGameTime " + std::to_string(game.totalGameTime()) + " sec with a counting " +
           (game.totalsFromStart() ? "" : "NOT ") + "from start.";
}

void AnalyticsManager::SendLevelAchievement(char letter)
{
    FirebaseManager::SendLevelAchievement(letter);
    TenjinManager::SendLevelAchievement(letter);
    const int32_t threshold = Threshold(letter);
    StatusEntries::Report("Analytics", "Achievement", GetLevelAchievementText(letter, threshold),
                    GetLevelAchievementLog(letter, threshold));
}

void AnalyticsManager::SendNotificationTappedEvent(const std::string& tappedNotificationName)
{
    FirebaseManager::SendNotificationTappedEvent(tappedNotificationName);
    StatusEntries::Report("Analytics", "Event", "Notification " + tappedNotificationName + " tapped");
}

void AnalyticsManager::SendNotificationsPermissionAnswered(bool notificationsAllowed)
{
    FirebaseManager::SendNotificationsPermissionAnsweredEvent(notificationsAllowed);
    StatusEntries::Report("Analytics", "Event", std::string("Notifications ") + (notificationsAllowed ? "allowed" : "not allowed"));
}

HK_REGISTER_COMPONENT(AnalyticsManager);

} // namespace hk
