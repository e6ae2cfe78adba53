// Local retention notifications: five reminders scheduled whenever the game loses focus and all
// cancelled when it regains it, so they only fire while the game is not in use; the permission
// question at most once per launch; taps and answers reported to the analytics hub. Only the Google
// Play flavour on a device that is no television has them; elsewhere every step does nothing,
// except that the permission step ends at once.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <functional>
#include <string>

namespace hk {

// The part that talks to the platform's notification service.
struct MobileNotificationsGooglePlay {
    static constexpr const char* RETENTION_CHANNEL = "RETENTION";
    static constexpr Color RETENTION_COLOR{1.0f, 0.25f, 0.25f, 1.0f};
    static constexpr int RetentionCount = 5;

    static inline bool IsInited = false;
    static inline bool requestPermissionAllowed = true;

    static void Init();
    static void RegisterRetentionChannel();
    static void ScheduleAllNeededNotifications();
    static void CancelAllNotifications();
    static void ShowPermissionStatus();
    static std::string LastTappedNotificationName(); // empty when none opened the game
    // Ends with onFinished, at once or once the question is answered.
    static void RequestPermissionIfNeeded(std::function<void()> onFinished);
    static void ResetForTests();

private:
    static Task RequestSequence(std::function<void()> onFinished, std::shared_ptr<bool> stillCurrent);
    static inline std::shared_ptr<bool> runningRequest;
};

class MobileNotifications : public Component {
public:
    static constexpr float InitDelaySeconds = 1.5f; // unscaled, after start

    static bool IsInited();

    // Called by the level flow each time the main menu is shown; always ends with onFinished (the
    // flow's "NotificationPermissionFinished").
    static void RequestPermissionIfNeeded(std::function<void()> onFinished);

    static float GetRetentionNotificationDays(int index);
    // A whole number when within 0.01 of one ("7"), else two decimals ("2.50").
    static std::string GetRetentionNotificationDaysString(int index);
    // The day count rounded to the nearest integer, ties to even.
    static int RoundedDays(float days);

    static void SendNotificationTappedEventIfNeeded();
    static void CancelAllNotifications();
    static void ScheduleAllNeededNotifications();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus);

private:
    Task InitSequence();
    int focusSubscription = 0;
};

} // namespace hk
