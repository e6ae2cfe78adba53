// A world with the services' components on one object, their outside clients replaced by fakes
// (or by real ones a test hands in), every process-wide service state back at its start value.
#pragma once

#include "engine/console/StatusEntries.h"
#include "engine/async/Scheduler.h"
#include "engine/platform/Device.h"
#include "engine/platform/Focus.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/FirebaseManager.h"
#include "services/attribution/TenjinManager.h"
#include "services/connectivity/Internet.h"
#include "services/connectivity/Reachability.h"
#include "services/core/GameHooks.h"
#include "services/flavour/GameVersion.h"
#include "services/identity/CloudPlatform.h"
#include "services/identity/CustomData.h"
#include "services/identity/PlayerServices.h"
#include "services/notifications/MobileNotifications.h"
#include "services/notifications/NotificationService.h"
#include "services/rateapp/RateApp.h"
#include "services/remotesettings/RemoteSettings.h"
#include "support/TestWorld.h"
#include "support/TraceCapture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace hk::test {

// The fakes belong to the process-wide service holders; the pointers here only look into them and
// are good until the destructor, or another Install on the same setter, replaces the fake. Since
// that state is shared, keep one world alive at a time: a second would swap out the first one's
// fakes and remove them when it ends.
struct ServicesWorld {
    TestWorld t;
    TraceCapture trace;
    FakeCloudPlatform* cloud = nullptr;
    FakeReachability* net = nullptr;
    FakeRemoteConfig* config = nullptr;
    FakeAnalyticsClient* analytics = nullptr;
    FakeAttributionClient* attribution = nullptr;

    // Pending work is cancelled first, so nothing scheduled by an earlier test runs against the
    // state reset below. Whatever a test wants different from the start values must be set after
    // construction, or it is wiped here.
    explicit ServicesWorld(const std::string& flavour = "Desktop", nlohmann::json profile = nlohmann::json::object())
    {
        Scheduler::Get().CancelAll();
        StatusEntries::Reset();
        RemoteSettings::ResetForTests();
        FirebaseManager::ResetForTests();
        TenjinManager::ResetForTests();
        CustomData::ResetForTests();
        MobileNotificationsGooglePlay::ResetForTests();
        RateAppGooglePlay::ResetForTests();
        Internet::isSwitchedOn = false;
        Internet::SwitchedOn.Clear();
        Internet::SwitchedOff.Clear();
        PlayerServices::Environment = "undefined";
        Focus::hasFocus = false;
        Device::SetProfile(std::move(profile));
        GameHooks::Current() = GameHooks{};
        std::string error;
        // Pass a flavour name that Select accepts: neither its result nor the error text is looked
        // at here.
        GameVersion::Select(flavour, error);
        cloud = Install<FakeCloudPlatform>(CloudPlatforms::Set);
        net = Install<FakeReachability>(Reachabilities::Set, true);
        config = Install<FakeRemoteConfig>(RemoteConfigs::Set);
        analytics = Install<FakeAnalyticsClient>(AnalyticsClients::Set);
        attribution = Install<FakeAttributionClient>(AttributionClients::Set);
        // These two have no fake by default. A test that needs one calls Install itself, before
        // Boot.
        NotificationServices::Set(nullptr);
        ReviewServices::Set(nullptr);
    }
    ~ServicesWorld()
    {
        // The objects go first, while the clients are still installed, so that their teardown can
        // still reach them. The members outlive this body, so the world is still there to clear.
        t.world.Clear();
        Scheduler::Get().CancelAll();
        CloudPlatforms::Set(nullptr);
        Reachabilities::Set(nullptr);
        RemoteConfigs::Set(nullptr);
        AnalyticsClients::Set(nullptr);
        AttributionClients::Set(nullptr);
        NotificationServices::Set(nullptr);
        ReviewServices::Set(nullptr);
        Device::SetProfile(nlohmann::json::object());
        GameVersion::ResetForTests();
        GameHooks::Current() = GameHooks{};
    }

    // Only T is named by the caller; the setter and the constructor arguments are deduced. The raw
    // pointer must be taken before the move, which leaves the unique_ptr empty.
    template <class T, class Setter, class... Args>
    T* Install(Setter set, Args... args)
    {
        auto owned = std::make_unique<T>(args...);
        T* raw = owned.get();
        set(std::move(owned));
        return raw;
    }

    // Loads one object carrying these components, in this order.
    void Boot(const std::vector<std::string>& components)
    {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& c : components) list.push_back({{"type", c}});
        // Boot({"Internet", "RemoteSettings"}) gives a scene of one object whose components are
        // [{"type": "Internet"}, {"type": "RemoteSettings"}]. A second call overwrites the scene's
        // entry.
        t.scenes["Services"] = {{"objects", {{{"name", "Services"}, {"components", list}}}}};
        t.world.LoadSceneNow("Services");
    }

    std::vector<std::string> Logs() const { return trace.LogTexts(); }
    bool Logged(const std::string& line) const
    {
        // Kept in a local because each call to Logs builds a new vector, and both iterators must
        // come from the same one.
        auto logs = Logs();
        return std::find(logs.begin(), logs.end(), line) != logs.end();
    }
    // Unscaled time of the first log line that is exactly `line`, or -1.
    double LoggedAt(const std::string& line) const
    {
        for (const auto& l : trace.OfKind("log")) {
            // The -1 is no time, so a difference of two results means something only when both
            // lines were logged.
            if (l.value("text", "") == line) return l.value("t", -1.0);
        }
        return -1.0;
    }
    // The log lines that start with `prefix`, in order.
    std::vector<std::string> LogsStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& l : Logs()) {
            // A search limited to position 0 is a starts-with test; an empty prefix matches every
            // line.
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        }
        return out;
    }
};

} // namespace hk::test
