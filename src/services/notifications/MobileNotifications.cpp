#include "services/notifications/MobileNotifications.h"

#include "engine/console/StatusEntries.h"
#include "engine/async/Wait.h"
#include "engine/data/Registry.h"
#include "engine/loc/Localization.h"
#include "engine/platform/Focus.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/flavour/GameVersion.h"
#include "services/notifications/NotificationService.h"
#include "services/remotesettings/RemoteSettings.h"

#include <cmath>
#include <cstdio>

namespace hk {

namespace {

constexpr double SecondsPerDay = 24.0 * 60.0 * 60.0;
constexpr float WholeDayTolerance = 0.01f;

std::string Term(const std::string& term) { return Loc::Has(term) ? Loc::Get(term) : term; }

void RetentionEntry(const std::string& text, const std::string& log = {})
{
    StatusEntries::Report("Notifications", "Retention notifications", text, log);
}

} // namespace

// ---- MobileNotificationsGooglePlay ----

void MobileNotificationsGooglePlay::ResetForTests()
{
    IsInited = false;
    requestPermissionAllowed = true;
    runningRequest.reset();
}

void MobileNotificationsGooglePlay::Init()
{
    NotificationServices::Current().Initialize();
    RegisterRetentionChannel();
    ShowPermissionStatus();
    IsInited = true;
}

void MobileNotificationsGooglePlay::RegisterRetentionChannel()
{
    NotificationChannel c;
    c.id = RETENTION_CHANNEL;
    c.name = Term("NOTIFICATION_TITLE");
    c.description = Term("NOTIFICATION_1_TEXT");
    NotificationServices::Current().RegisterChannel(c);
}

void MobileNotificationsGooglePlay::ShowPermissionStatus()
{
    StatusEntries::Report("Notifications", "Permission", ToText(NotificationServices::Current().Permission()));
}

void MobileNotificationsGooglePlay::ScheduleAllNeededNotifications()
{
    if (!IsInited) return;
    RegisterRetentionChannel(); // its name and description follow the current language
    auto now = std::chrono::system_clock::now();
    std::string days;
    for (int i = 1; i <= RetentionCount; ++i) {
        float d = MobileNotifications::GetRetentionNotificationDays(i);
        Notification n;
        n.title = Term("NOTIFICATION_TITLE");
        n.text = Term("NOTIFICATION_" + std::to_string(i) + "_TEXT");
        n.fireTime = now + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                               std::chrono::duration<double>(d * SecondsPerDay));
        n.intentData = std::to_string(MobileNotifications::RoundedDays(d));
        n.color = RETENTION_COLOR;
        n.smallIcon = "candy";
        n.largeIcon = "fluffy";
        n.channel = RETENTION_CHANNEL;
        NotificationServices::Current().Post(n);
        days += (i > 1 ? " " : "") + MobileNotifications::GetRetentionNotificationDaysString(i);
    }
    RetentionEntry("Scheduled in " + days + " days");
}

void MobileNotificationsGooglePlay::CancelAllNotifications() { NotificationServices::Current().CancelAll(); }

std::string MobileNotificationsGooglePlay::LastTappedNotificationName()
{
    std::optional<OpenedNotification> opened = NotificationServices::Current().LastOpened();
    if (!opened || opened->channel.empty()) return {};
    return opened->channel == RETENTION_CHANNEL ? opened->channel + opened->intentData : opened->channel;
}

void MobileNotificationsGooglePlay::RequestPermissionIfNeeded(std::function<void()> onFinished)
{
    PermissionStatus s = NotificationServices::Current().Permission();
    bool questionNeeded = s == PermissionStatus::NotRequested || s == PermissionStatus::Denied ||
                          s == PermissionStatus::DeniedAndDontAskAgain;
    if (!questionNeeded || !requestPermissionAllowed) {
        onFinished();
        return;
    }
    requestPermissionAllowed = false;
    // A request still running from before stops at its next frame.
    if (runningRequest) *runningRequest = false;
    runningRequest = std::make_shared<bool>(true);
    RequestSequence(std::move(onFinished), runningRequest);
}

Task MobileNotificationsGooglePlay::RequestSequence(std::function<void()> onFinished, std::shared_ptr<bool> stillCurrent)
{
    NotificationService& service = NotificationServices::Current();
    service.RequestPermission();
    ShowPermissionStatus();
    while (service.RequestStatus() == PermissionStatus::RequestPending) {
        co_await Wait::NextFrame();
        if (!*stillCurrent) co_return;
    }
    ShowPermissionStatus();
    AnalyticsManager::SendNotificationsPermissionAnswered(service.Permission() == PermissionStatus::Allowed);
    onFinished();
}

// ---- MobileNotifications ----

bool MobileNotifications::IsInited() { return GameVersion::IsGooglePlayPhone() && MobileNotificationsGooglePlay::IsInited; }

float MobileNotifications::GetRetentionNotificationDays(int index)
{
    switch (index) {
    case 1: return RemoteSettings::RetentionDaysNotification1;
    case 2: return RemoteSettings::RetentionDaysNotification2;
    case 3: return RemoteSettings::RetentionDaysNotification3;
    case 4: return RemoteSettings::RetentionDaysNotification4;
    case 5: return RemoteSettings::RetentionDaysNotification5;
    default: return 0.0f;
    }
}

int MobileNotifications::RoundedDays(float days) { return static_cast<int>(std::nearbyint(days)); }

std::string MobileNotifications::GetRetentionNotificationDaysString(int index)
{
    float d = GetRetentionNotificationDays(index);
    if (std::abs(d - std::nearbyint(d)) <= WholeDayTolerance) return std::to_string(RoundedDays(d));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(d));
    return buf;
}

void MobileNotifications::RequestPermissionIfNeeded(std::function<void()> onFinished)
{
    if (!GameVersion::IsGooglePlayPhone()) {
        onFinished();
        return;
    }
    MobileNotificationsGooglePlay::RequestPermissionIfNeeded(std::move(onFinished));
}

void MobileNotifications::SendNotificationTappedEventIfNeeded()
{
    if (!GameVersion::IsGooglePlayPhone()) return;
    std::optional<OpenedNotification> opened = NotificationServices::Current().LastOpened();
    if (!opened) return;
    AnalyticsManager::SendNotificationTappedEvent(MobileNotificationsGooglePlay::LastTappedNotificationName());
}

void MobileNotifications::CancelAllNotifications()
{
    if (GameVersion::IsGooglePlayPhone()) MobileNotificationsGooglePlay::CancelAllNotifications();
    if (GameVersion::IsGooglePlayPhone() || GameVersion::IsIOSAppStoreVersion())
        RetentionEntry("", "All notifications canceled");
}

void MobileNotifications::ScheduleAllNeededNotifications()
{
    if (!IsInited()) return;
    MobileNotificationsGooglePlay::ScheduleAllNeededNotifications();
}

void MobileNotifications::Start() { InitSequence(); }

Task MobileNotifications::InitSequence()
{
    if (MobileNotificationsGooglePlay::IsInited) co_return;
    co_await Wait::RealTime(InitDelaySeconds);
    if (GameVersion::IsGooglePlayPhone()) MobileNotificationsGooglePlay::Init();
}

void MobileNotifications::OnEnable() { focusSubscription = Focus::Changed.Subscribe(this, &MobileNotifications::OnApplicationFocus); }

void MobileNotifications::OnDisable() { Focus::Changed.Unsubscribe(focusSubscription); }

void MobileNotifications::OnApplicationFocus(bool hasFocus)
{
    if (hasFocus) {
        SendNotificationTappedEventIfNeeded();
        CancelAllNotifications();
        if (IsInited()) MobileNotificationsGooglePlay::ShowPermissionStatus();
    } else {
        ScheduleAllNeededNotifications();
    }
}

HK_REGISTER_COMPONENT(MobileNotifications);

} // namespace hk
