/*
 * Turns typed event parameters into JSON for an outbox and gives the program one shared client.
 * Current builds the desktop client on first use unless Set has filled the slot before. An event
 * reaches the outbox only after collection was switched on, and is posted later, from Pump.
 */
#include "services/analytics/AnalyticsClient.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"
#include "services/analytics/Endpoints.h"
#include "services/core/NameTable.h"

#include <array>
#include <utility>

namespace hk {

namespace {
// The size is written out, so a new status needs a row and a larger number; a size without its row
// would leave an entry with a null name.
constexpr std::array<std::pair<DependencyStatus, const char*>, 8> DependencyNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

std::unique_ptr<AnalyticsClient>& AnalyticsSlot()
{
    static std::unique_ptr<AnalyticsClient> current;
    return current;
}
} // namespace

const char* ToText(DependencyStatus status) { return NameOf(DependencyNames, status, "UnavailableOther"); }

bool FromText(const std::string& text, DependencyStatus& out) { return ValueOf(DependencyNames, text, out); }

void OutboxAnalyticsClient::CheckAndFixDependencies(Checked done)
{
    DependencyStatus status = DependencyStatus::Available;
    const nlohmann::json& record = Device::Profile().value("analytics", nlohmann::json::object());
    if (record.is_object() && record.contains("dependencyStatus") && record["dependencyStatus"].is_string())
        FromText(record["dependencyStatus"].get<std::string>(), status);
    done(status);
}

void OutboxAnalyticsClient::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters)
{
    // Events logged before SetAnalyticsCollectionEnabled(true) are lost, not held back.
    if (!collecting) return;
    nlohmann::json params = nlohmann::json::object();
    for (const AnalyticsParameter& p : parameters) {
        // The held type decides the JSON type: int64_t 3 is written as 3, double 3 as 3.0. A
        // repeated name keeps the last value.
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    }
    outbox.Add(name, params);
}

namespace AnalyticsClients {
AnalyticsClient& Current()
{
    if (!AnalyticsSlot()) {
        OutboxDef def;
        def.service = "analytics";
        def.file = DataFolder::File(OutboxAnalyticsClient::OutboxFileName);
        def.endpoint = Endpoints::Analytics();
        AnalyticsSlot() = std::make_unique<OutboxAnalyticsClient>(std::move(def));
    }
    return *AnalyticsSlot();
}
// Destroys the client held before, so no reference from Current may be kept across it. After a
// null client the next Current builds the desktop one.
void Set(std::unique_ptr<AnalyticsClient> client) { AnalyticsSlot() = std::move(client); }
} // namespace AnalyticsClients

} // namespace hk
