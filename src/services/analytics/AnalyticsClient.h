// The analytics service's client as the game uses it: a dependency check, switching collection on,
// and logging named events with typed parameters.
#pragma once

#include "services/analytics/Outbox.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace hk {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* ToText(DependencyStatus status);
bool FromText(const std::string& text, DependencyStatus& out);

// The service's parameter kinds: text, 64-bit integer, double.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;
};

class AnalyticsClient {
public:
    using Checked = std::function<void(DependencyStatus)>;
    virtual ~AnalyticsClient() = default;

    // May complete on another thread.
    virtual void CheckAndFixDependencies(Checked done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool on) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) = 0;
    // Main thread, once a frame: lets a client send what it holds.
    virtual void Pump(double now) { (void)now; }
};

// The desktop client: events go to the outbox (analytics-outbox.jsonl) and, with an endpoint, on
// to it. The dependency check answers the device profile's "analytics" record
// ({"dependencyStatus": "UnavailableMissing"}), available by default.
class OutboxAnalyticsClient : public AnalyticsClient {
public:
    static constexpr const char* OutboxFileName = "analytics-outbox.jsonl";

    explicit OutboxAnalyticsClient(OutboxDef def) : outbox(std::move(def)) {}
    void CheckAndFixDependencies(Checked done) override;
    void SetAnalyticsCollectionEnabled(bool on) override { collecting = on; }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    void Pump(double now) override { outbox.Pump(now); }

    const Outbox& Box() const { return outbox; }

private:
    Outbox outbox;
    bool collecting = false;
};

// A client that only remembers, for tests.
class FakeAnalyticsClient : public AnalyticsClient {
public:
    struct Logged {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
    };
    DependencyStatus status = DependencyStatus::Available;
    Checked pendingCheck; // kept until the test calls it
    bool collecting = false;
    std::vector<Logged> logged;

    void CheckAndFixDependencies(Checked done) override { pendingCheck = std::move(done); }
    void SetAnalyticsCollectionEnabled(bool on) override { collecting = on; }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override
    {
        logged.push_back({name, parameters});
    }
};

namespace AnalyticsClients {
AnalyticsClient& Current(); // the desktop client unless a test set another
void Set(std::unique_ptr<AnalyticsClient> client);
} // namespace AnalyticsClients

} // namespace hk
