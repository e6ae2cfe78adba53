// The adapter to the analytics service: starts its client once, after a pause and a dependency
// check, and turns the hub's reports into named events with typed parameters. Each report waits
// in its own sequence until the start has ended, then is sent, or dropped if the start failed.
#pragma once

#include "engine/async/Task.h"

#include <cstdint>
#include <string>

namespace hk {

struct FirebaseManager {
    static constexpr const char* LevelCompletedEvent = "levelCompleted";
    static constexpr const char* NotificationTappedEvent = "notificationTapped";
    static constexpr const char* NotificationsPermissionAnsweredEvent = "notificationsPermissionAnswered";
    static constexpr const char* LevelIndexParameter = "levelIndex";
    static constexpr const char* LevelSceneParameter = "levelScene";
    static constexpr const char* CompletedForTheFirstTimeParameter = "completedForTheFirstTime";
    static constexpr const char* CompletedWithSkipParameter = "completedWithSkip";
    static constexpr const char* CompletionTimeParameter = "completionTime";
    static constexpr const char* CompletedAfterAllLevelsCompletedParameter = "completedAfterAllLevelsCompleted";
    static constexpr const char* TappedNotificationNameParameter = "tappedNotificationName";
    static constexpr const char* NotificationsAllowedParameter = "notificationsAllowed";
    static constexpr const char* TotalGameTimeParameter = "totalGameTime";
    static constexpr float InitDelaySeconds = 2.0f; // unscaled, before the dependency check

    static inline bool Initializing = true; // the start has not ended; reports wait
    static inline bool Initialized = false; // the start ended with the check passed

    static void Init();
    static void WaitApplovinFlow();
    static void SendLevelCompleted(int32_t levelIndex, int32_t levelScene, bool completedForTheFirstTime,
                                   bool completedWithSkip, float completionTime, bool completedAfterAllLevelsCompleted);
    static void SendLevelMarkerA();
    // letter: 'A' to 'F'
    static void SendLevelAchievement(char letter);
    static void SendLevelAchievementA() { SendLevelAchievement('A'); }
    static void SendLevelAchievementB() { SendLevelAchievement('B'); }
    static void SendLevelAchievementC() { SendLevelAchievement('C'); }
    static void SendLevelAchievementD() { SendLevelAchievement('D'); }
    static void SendLevelAchievementE() { SendLevelAchievement('E'); }
    static void SendLevelAchievementF() { SendLevelAchievement('F'); }
    static void SendNotificationTappedEvent(const std::string& tappedNotificationName);
    static void SendNotificationsPermissionAnsweredEvent(bool notificationsAllowed);

    // Completes on the main thread once Initializing is false.
    static Task WaitForInitializing();
    static void ResetForTests();

private:
    static Task InitSequence();
    static void Status(const std::string& text, const std::string& log = {});
};

} // namespace hk
