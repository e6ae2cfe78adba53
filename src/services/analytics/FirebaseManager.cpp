/*
 * Carries each report to the analytics client in a coroutine of its own. Reports look at
 * Initializing once a frame; InitSequence clears it after the delay and the dependency check, and
 * Initialized then decides between sending and dropping. These two static flags are the link
 * between the start and the reports, so a report may be made before Init is called.
 */
#include "services/analytics/FirebaseManager.h"

#include "engine/console/StatusEntries.h"
#include "engine/async/Wait.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/core/GameHooks.h"
#include "services/core/Mailbox.h"

#include <vector>

namespace hk {

namespace {

using Parameters = std::vector<AnalyticsParameter>;

int64_t Flag(bool b) { return b ? 1 : 0; } // the service has no booleans

// One report: waits for the start to end, then sends, or drops when the start failed.
Task Report(std::string event, std::function<Parameters()> parameters)
{
    co_await FirebaseManager::WaitForInitializing();
    if (!FirebaseManager::Initialized) co_return;
    // The values are built here, after the wait. An empty function, as the marker passes, means no
    // parameters and must not be called, since that would throw.
    AnalyticsClients::Current().LogEvent(event, parameters ? parameters() : Parameters{});
}

} // namespace

void FirebaseManager::Status(const std::string& text, const std::string& log)
{
    StatusEntries::Report("Analytics", "Firebase", text, log);
}

void FirebaseManager::ResetForTests()
{
    // Restores the flags only; sequences already waiting go on and will see the new values.
    Initializing = true;
    Initialized = false;
}

void FirebaseManager::WaitApplovinFlow() { Status("Waiting Applovin flow..."); }

// Every call begins a new sequence, so call it once, as AnalyticsManager's StartSequence does.
void FirebaseManager::Init() { InitSequence(); }

Task FirebaseManager::InitSequence()
{
    co_await Wait::RealTime(InitDelaySeconds);
    Status("Initializing...");
    // The client may answer on another thread, so the status comes through a mailbox; once Arrival
    // is over, Take has a value to give.
    Mailbox<DependencyStatus> checked;
    AnalyticsClients::Current().CheckAndFixDependencies(Deliver(checked));
    co_await Arrival(checked);
    DependencyStatus status = *checked.Take();
    if (status == DependencyStatus::Available) {
        Status("Initialized");
        // Collection goes on before the waiting reports are released, because the desktop client
        // drops events while it is off.
        AnalyticsClients::Current().SetAnalyticsCollectionEnabled(true);
        Initialized = true;
    } else {
        Status("Initialization failed", std::string("Dependency status: ") + ToText(status));
    }
    // Cleared last, after success and failure alike: a report goes on once it sees false, and
    // reads Initialized right away.
    Initializing = false;
}

Task FirebaseManager::WaitForInitializing()
{
    while (Initializing) co_await Wait::NextFrame();
    // Also reached when the start had ended before the call and the loop never waited, so the
    // caller continues on the main thread in that case too.
    co_await Wait::MainThread();
}

void FirebaseManager::SendLevelCompleted(int32_t levelIndex, int32_t levelScene, bool completedForTheFirstTime,
                                         bool completedWithSkip, float completionTime,
                                         bool completedAfterAllLevelsCompleted)
{
    Parameters p{{LevelIndexParameter, int64_t{levelIndex}},
                 {LevelSceneParameter, int64_t{levelScene}},
                 {CompletedForTheFirstTimeParameter, Flag(completedForTheFirstTime)},
                 {CompletedWithSkipParameter, Flag(completedWithSkip)},
                 // Held as a float and widened: 12.34 arrives as 12.34000015258789.
                 {CompletionTimeParameter, static_cast<double>(completionTime)},
                 {CompletedAfterAllLevelsCompletedParameter, Flag(completedAfterAllLevelsCompleted)}};
    // The lambda owns a copy of the list, because it may run long after this function has
    // returned.
    Report(LevelCompletedEvent, [p] { return p; });
}

void FirebaseManager::SendLevelMarkerA() { Report("fb_level_marker_a", {}); }

void FirebaseManager::SendLevelAchievement(char letter)
{
    // Read when the report is made: a player whose totals were not counted from the first level
    // sends no achievements.
    if (!GameHooks::Current().totalsFromStart()) return;
    std::string event = "fb_level_achievement_time_";
    // Event names end in a small letter: 'C' gives fb_level_achievement_time_c.
    event += static_cast<char>(letter - 'A' + 'a');
    // The total is read when the event leaves, not when it was reported.
    Report(event, [] { return Parameters{{TotalGameTimeParameter, int64_t{GameHooks::Current().totalGameTime()}}}; });
}

void FirebaseManager::SendNotificationTappedEvent(const std::string& tappedNotificationName)
{
    Parameters p{{TappedNotificationNameParameter, tappedNotificationName}};
    Report(NotificationTappedEvent, [p] { return p; });
}

void FirebaseManager::SendNotificationsPermissionAnsweredEvent(bool notificationsAllowed)
{
    Parameters p{{NotificationsAllowedParameter, Flag(notificationsAllowed)}};
    Report(NotificationsPermissionAnsweredEvent, [p] { return p; });
}

} // namespace hk
