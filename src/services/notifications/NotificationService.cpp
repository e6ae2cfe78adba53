/*
 * Keeps the notification centre's state in memory and rewrites one JSON file after each change to
 * the channel, the schedule or the permission answer. At construction the permission is taken from
 * that file, then from the device profile; the old schedule is not read back, so the first save
 * replaces it. A permission request starts with RequestPermission and moves on only through
 * repeated calls of RequestStatus. NotificationServices::Current builds this service on first use
 * unless Set has supplied another.
 */
#include "services/notifications/NotificationService.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"
#include "services/core/NameTable.h"

#include <array>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace hk {

namespace {

// The schedule file and the device profile both use these texts, so renaming one makes values
// stored under the old name unreadable.
constexpr std::array<std::pair<PermissionStatus, const char*>, 6> PermissionNames{{
    {PermissionStatus::NotRequested, "NotRequested"},
    {PermissionStatus::Allowed, "Allowed"},
    {PermissionStatus::Denied, "Denied"},
    {PermissionStatus::DeniedAndDontAskAgain, "DeniedAndDontAskAgain"},
    {PermissionStatus::RequestPending, "RequestPending"},
    {PermissionStatus::NotificationsBlockedForApp, "NotificationsBlockedForApp"},
}};
constexpr const char* ProfileKey = "notifications";
constexpr size_t MaxFileBytes = 64 * 1024;

// A static inside the function is created at the first call, so use during start-up does not
// depend on the order in which globals are initialised.
std::unique_ptr<NotificationService>& NotificationSlot()
{
    static std::unique_ptr<NotificationService> current;
    return current;
}

// A missing or malformed record becomes an empty object, so callers can test for keys without
// checking the type first.
nlohmann::json Record()
{
    const nlohmann::json& p = Device::Profile();
    auto it = p.find(ProfileKey);
    return it != p.end() && it->is_object() ? *it : nlohmann::json::object();
}

// Local time in whole seconds with no zone marker.
std::string LocalTimeText(std::chrono::system_clock::time_point t)
{
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&tt, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
    return buf;
}

} // namespace

const char* ToText(PermissionStatus status) { return NameOf(PermissionNames, status, "NotRequested"); }

bool FromText(const std::string& text, PermissionStatus& out) { return ValueOf(PermissionNames, text, out); }

// Stops at the first bad field and names it in error, for example 'notifications.permission'. The
// record and each of its keys are optional, so an absent one passes.
bool ScheduleFileNotifications::CheckProfile(std::string& error)
{
    const nlohmann::json& p = Device::Profile();
    // Must come before the lookup below: operator[] on a const json requires the key to exist.
    if (!p.contains(ProfileKey)) return true;
    const nlohmann::json& r = p[ProfileKey];
    auto fail = [&](const std::string& field, const std::string& what) {
        error = "device profile: field 'notifications." + field + "': " + what;
        return false;
    };
    if (!r.is_object()) return fail("", "expected an object");
    PermissionStatus s;
    for (const char* key : {"permission", "answer"}) {
        if (r.contains(key) && (!r[key].is_string() || !FromText(r[key].get<std::string>(), s)))
            return fail(key, "expected NotRequested, Allowed, Denied, DeniedAndDontAskAgain or NotificationsBlockedForApp");
    }
    if (r.contains("opened")) {
        const nlohmann::json& o = r["opened"];
        if (!o.is_object()) return fail("opened", "expected an object with channel and intentData");
        for (const char* key : {"channel", "intentData"}) {
            if (o.contains(key) && !o[key].is_string()) return fail(std::string("opened.") + key, "expected a text");
        }
    }
    return true;
}

ScheduleFileNotifications::ScheduleFileNotifications(std::string f) : file(std::move(f))
{
    // What the system remembered from earlier launches, then what the profile says the device knows.
    std::error_code ec;
    // An empty path means there is no file, and one above 64 KiB is ignored.
    if (!file.empty() && std::filesystem::exists(file, ec) && std::filesystem::file_size(file, ec) <= MaxFileBytes) {
        std::ifstream in(file);
        // With exceptions switched off, broken JSON gives a discarded value that is not an object,
        // so the permission keeps its default.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_object() && j.contains("permission") && j["permission"].is_string())
            FromText(j["permission"].get<std::string>(), permission);
    }
    // Read second so that the profile wins: "Denied" in the file and "Allowed" in the profile
    // start as Allowed.
    nlohmann::json r = Record();
    if (r.contains("permission") && r["permission"].is_string()) FromText(r["permission"].get<std::string>(), permission);
}

void ScheduleFileNotifications::Initialize() {}

void ScheduleFileNotifications::RegisterChannel(const NotificationChannel& c)
{
    // One channel is kept; registering again replaces it, which is how its texts follow a language
    // change.
    channel = c;
    Save();
}

void ScheduleFileNotifications::Post(const Notification& n)
{
    // Each post rewrites the file, so the five reminders cause five saves.
    scheduled.push_back(n);
    Save();
}

void ScheduleFileNotifications::CancelAll()
{
    scheduled.clear();
    Save();
}

void ScheduleFileNotifications::RequestPermission()
{
    permission = PermissionStatus::RequestPending;
    requestFrames = 1; // the player answers in the next frame
}

// The first read after a request lowers requestFrames from 1 to 0 and still returns
// RequestPending. The second finds 0, sets -1 and settles the answer; later reads just return it.
// Without these reads the request stays pending.
PermissionStatus ScheduleFileNotifications::RequestStatus()
{
    if (requestFrames > 0) {
        --requestFrames;
    } else if (requestFrames == 0) {
        requestFrames = -1;
        // Stands unless the profile names another answer.
        permission = PermissionStatus::Allowed;
        nlohmann::json r = Record();
        if (r.contains("answer") && r["answer"].is_string()) FromText(r["answer"].get<std::string>(), permission);
        Save();
    }
    return permission;
}

// Looked up in the profile at each call and not marked as used, so repeated calls report the same
// notification.
std::optional<OpenedNotification> ScheduleFileNotifications::LastOpened()
{
    nlohmann::json r = Record();
    if (!r.contains("opened") || !r["opened"].is_object()) return std::nullopt;
    OpenedNotification o;
    // value() covers a missing key but throws if the key holds another type, which CheckProfile
    // tests for.
    o.channel = r["opened"].value("channel", "");
    o.intentData = r["opened"].value("intentData", "");
    return o;
}

void ScheduleFileNotifications::Save()
{
    if (file.empty()) return;
    nlohmann::json j;
    j["permission"] = ToText(permission);
    j["channel"] = {{"id", channel.id}, {"name", channel.name}, {"description", channel.description},
                    {"importance", channel.importance}, {"canBypassDnd", channel.canBypassDnd},
                    {"canShowBadge", channel.canShowBadge}, {"enableLights", channel.enableLights},
                    {"enableVibration", channel.enableVibration}, {"lockScreenVisibility", channel.lockScreenVisibility}};
    // Without this an empty schedule would leave the key out of the file.
    j["scheduled"] = nlohmann::json::array();
    for (const Notification& n : scheduled) {
        j["scheduled"].push_back({{"title", n.title}, {"text", n.text}, {"fireTime", LocalTimeText(n.fireTime)},
                                  {"intentData", n.intentData},
                                  {"color", {n.color.r, n.color.g, n.color.b, n.color.a}},
                                  {"smallIcon", n.smallIcon}, {"largeIcon", n.largeIcon}, {"style", n.style},
                                  {"autoCancel", n.autoCancel}, {"showInForeground", n.showInForeground},
                                  {"channel", n.channel}});
    }
    // Written beside the target and renamed over it, so a write that fails here leaves the
    // previous file in place.
    std::string temporary = file + ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::trunc);
        out << j.dump(1) << '\n';
        if (!out) {
            Log::Warn("Notifications: the schedule file could not be written");
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
}

namespace NotificationServices {
NotificationService& Current()
{
    if (!NotificationSlot()) NotificationSlot() = std::make_unique<ScheduleFileNotifications>(DataFolder::File(ScheduleFileNotifications::FileName));
    return *NotificationSlot();
}
// Destroys the earlier service, which ends references obtained from Current. After a null, the
// next Current builds the file service again.
void Set(std::unique_ptr<NotificationService> service) { NotificationSlot() = std::move(service); }
} // namespace NotificationServices

} // namespace hk
