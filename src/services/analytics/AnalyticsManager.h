// The single entry point through which the game reports to the two measuring services (analytics
// and attribution): starts both once, turns game moments into their reports, decides which level
// completions are milestones, and traces every report on the developer console.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <string>

namespace hk {

// The advertising SDK's privacy-consent flow. That SDK is never started here, so the gate opens
// only on the flavours that have no consent flow at all.
struct ApplovinFlow {
    static bool Completed();
};

class AnalyticsManager : public Component {
public:
    // levelIndex counts from 1; completedForTheFirstTime is judged before the open level advances.
    static void OnLevelCompleted(int32_t levelIndex, bool completedForTheFirstTime, bool completedWithSkip);
    static void SendLevelMarkerA();
    static void SendLevelAchievement(char letter); // 'A' to 'F'
    static void SendLevelAchievementA() { SendLevelAchievement('A'); }
    static void SendLevelAchievementB() { SendLevelAchievement('B'); }
    static void SendLevelAchievementC() { SendLevelAchievement('C'); }
    static void SendLevelAchievementD() { SendLevelAchievement('D'); }
    static void SendLevelAchievementE() { SendLevelAchievement('E'); }
    static void SendLevelAchievementF() { SendLevelAchievement('F'); }
    static void SendNotificationTappedEvent(const std::string& tappedNotificationName);
    static void SendNotificationsPermissionAnswered(bool notificationsAllowed);

    // "Lev20 AchA 1234s!" and its log sentence.
    static std::string GetLevelAchievementText(char letter, int32_t threshold);
    static std::string GetLevelAchievementLog(char letter, int32_t threshold);

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Task StartSequence();
    int focusSubscription = 0;
};

} // namespace hk
