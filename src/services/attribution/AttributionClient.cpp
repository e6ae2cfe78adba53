/*
 * Sends attribution events through an outbox and answers attribution and deeplink requests from
 * the device profile. ForKey builds the one shared client on first use and decides there whether
 * the key may travel to the endpoint. The profile is read again at each request, and CheckProfile
 * is stricter about the same fields than the reading is.
 */
#include "services/attribution/AttributionClient.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"
#include "services/analytics/Endpoints.h"
#include "services/core/Http.h"

namespace hk {

namespace {

constexpr const char* AttributionKey = "attribution";
constexpr const char* DeeplinkKey = "deeplink";
constexpr const char* UserIdKey = "attributionUserId";

std::unique_ptr<AttributionClient>& AttributionSlot()
{
    static std::unique_ptr<AttributionClient> current;
    return current;
}

// The profile's record, or nothing when the profile has none.
std::optional<AttributionRecord> ProfileRecord(const char* key)
{
    const nlohmann::json& p = Device::Profile();
    auto it = p.find(key);
    if (it == p.end() || !it->is_object()) return std::nullopt;
    AttributionRecord record;
    for (auto& [k, v] : it->items()) {
        // Values that are not texts are passed over here, while CheckProfile rejects them. An
        // object without texts gives an empty record, which is still delivered.
        if (v.is_string()) record.emplace_back(k, v.get<std::string>());
    }
    return record;
}

} // namespace

OutboxAttributionClient::OutboxAttributionClient(OutboxDef def) : outbox(std::move(def))
{
    customerUserId = Device::Get<std::string>(UserIdKey, "");
}

bool OutboxAttributionClient::CheckProfile(std::string& error)
{
    const nlohmann::json& p = Device::Profile();
    // A missing field passes; the first bad one ends the check, and error is written only then.
    for (const char* key : {AttributionKey, DeeplinkKey}) {
        auto it = p.find(key);
        if (it == p.end()) continue;
        if (!it->is_object()) {
            error = std::string("device profile: field '") + key + "': expected an object of texts";
            return false;
        }
        for (auto& [k, v] : it->items()) {
            if (!v.is_string()) {
                error = std::string("device profile: field '") + key + "." + k + "': expected a text";
                return false;
            }
        }
    }
    if (p.contains(UserIdKey) && !p[UserIdKey].is_string()) {
        error = std::string("device profile: field '") + UserIdKey + "': expected a text";
        return false;
    }
    return true;
}

void OutboxAttributionClient::SendEvent(const std::string& name) { outbox.Add(name, nlohmann::json::object()); }

void OutboxAttributionClient::GetAttributionInfo(Delivered delivered)
{
    // delivered is called before this returns, or not at all when the profile has no such record,
    // so a caller must not count on an answer.
    if (auto record = ProfileRecord(AttributionKey)) delivered(*record);
}

void OutboxAttributionClient::GetDeeplink(Delivered delivered)
{
    if (auto record = ProfileRecord(DeeplinkKey)) delivered(*record);
}

namespace AttributionClients {
AttributionClient& ForKey(const std::string& sdkKey)
{
    // sdkKey matters only while the slot is empty; once a client is there, made here or by Set,
    // another key changes nothing.
    if (!AttributionSlot()) {
        OutboxDef def;
        def.service = "attribution";
        def.file = DataFolder::File(OutboxAttributionClient::OutboxFileName);
        def.endpoint = Endpoints::Analytics();
        // Only a key raises this question: without one the endpoint is kept, even over plain http.
        if (!sdkKey.empty() && !def.endpoint.empty() && !KeepsSecretsOffTheWire(def.endpoint)) {
            // The key would cross the network in the clear: the events stay in the outbox instead.
            Log::Warn("Analytics: the attribution key is sent only over https or to the loopback address; "
                      "attribution events are kept in the data folder");
            def.endpoint.clear();
        }
        // Added even when the endpoint was just cleared; the outbox posts nothing then, so the
        // header goes nowhere.
        if (!sdkKey.empty()) def.headers.push_back("X-Sdk-Key: " + sdkKey);
        AttributionSlot() = std::make_unique<OutboxAttributionClient>(std::move(def));
    }
    return *AttributionSlot();
}
// Destroys the client held before, so no reference from ForKey may be kept across it. After a null
// client the next ForKey builds one with the key it is given.
void Set(std::unique_ptr<AttributionClient> client) { AttributionSlot() = std::move(client); }
} // namespace AttributionClients

} // namespace hk
