// The platform's local-notification service as the retention notifications use it.
#pragma once

#include "engine/core/Math.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hk {

enum class PermissionStatus { NotRequested, Allowed, Denied, DeniedAndDontAskAgain, RequestPending, NotificationsBlockedForApp };
const char* ToText(PermissionStatus status);
bool FromText(const std::string& text, PermissionStatus& out);

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    std::string importance = "High";
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = true;
    std::string lockScreenVisibility = "Public";
};

struct Notification {
    std::string title;
    std::string text;
    std::chrono::system_clock::time_point fireTime;
    std::string intentData;
    Color color;
    std::string smallIcon;
    std::string largeIcon;
    std::string style = "None";
    bool autoCancel = true;       // cancelled when tapped
    bool showInForeground = false;
    std::string channel;
};

struct OpenedNotification {
    std::string channel; // empty when the notification had none
    std::string intentData;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void Initialize() = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void Post(const Notification& notification) = 0;
    virtual void CancelAll() = 0;
    virtual PermissionStatus Permission() = 0;
    virtual void RequestPermission() = 0;
    // The running request's status, read each frame.
    virtual PermissionStatus RequestStatus() = 0;
    // The notification that opened the game, if one did.
    virtual std::optional<OpenedNotification> LastOpened() = 0;
};

// The desktop's notification centre: a schedule file in the data folder (notifications.json)
// holds the channel, what is scheduled and the permission answer, which the system remembers
// across launches. The device profile's "notifications" record gives the permission state
// ("permission"), the answer the player gives when asked ("answer", Allowed by default), and the
// notification that opened the game ("opened": {"channel", "intentData"}).
class ScheduleFileNotifications : public NotificationService {
public:
    static constexpr const char* FileName = "notifications.json";

    explicit ScheduleFileNotifications(std::string file);
    void Initialize() override;
    void RegisterChannel(const NotificationChannel& channel) override;
    void Post(const Notification& notification) override;
    void CancelAll() override;
    PermissionStatus Permission() override { return permission; }
    void RequestPermission() override;
    PermissionStatus RequestStatus() override;
    std::optional<OpenedNotification> LastOpened() override;

    static bool CheckProfile(std::string& error);

private:
    void Save();

    std::string file;
    NotificationChannel channel;
    std::vector<Notification> scheduled;
    PermissionStatus permission = PermissionStatus::NotRequested;
    int requestFrames = -1; // frames until the asked question is answered; -1: no request
};

// A service that remembers what it was asked, for tests: a permission request stays pending for
// three reads of its status (three frames of the request sequence), then takes `answer`.
class FakeNotificationService : public NotificationService {
public:
    std::vector<Notification> posted;
    int cancels = 0, channels = 0;
    PermissionStatus permission = PermissionStatus::NotRequested;
    PermissionStatus answer = PermissionStatus::Denied;
    int pendingFrames = 0;
    std::optional<OpenedNotification> opened;

    void Initialize() override {}
    void RegisterChannel(const NotificationChannel&) override { ++channels; }
    void Post(const Notification& n) override { posted.push_back(n); }
    void CancelAll() override
    {
        ++cancels;
        posted.clear();
    }
    PermissionStatus Permission() override { return permission; }
    void RequestPermission() override
    {
        permission = PermissionStatus::RequestPending;
        pendingFrames = 3;
    }
    PermissionStatus RequestStatus() override
    {
        if (permission == PermissionStatus::RequestPending && --pendingFrames <= 0) permission = answer;
        return permission;
    }
    std::optional<OpenedNotification> LastOpened() override { return opened; }
};

namespace NotificationServices {
NotificationService& Current();
void Set(std::unique_ptr<NotificationService> service);
} // namespace NotificationServices

} // namespace hk
