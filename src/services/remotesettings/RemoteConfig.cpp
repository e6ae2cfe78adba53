#include "services/remotesettings/RemoteConfig.h"

#include "services/core/Http.h"
#include "services/core/Workers.h"

#include <cmath>
#include <limits>

namespace hk {

namespace {
std::unique_ptr<RemoteConfig>& ConfigSlot()
{
    static std::unique_ptr<RemoteConfig> current;
    return current;
}

bool Fits(const nlohmann::json& v, ConfigValueKind kind)
{
    switch (kind) {
    case ConfigValueKind::Integer:
        if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
        return v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
               v.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    case ConfigValueKind::Float:
        return v.is_number() && std::isfinite(v.get<double>()) &&
               std::abs(v.get<double>()) <= std::numeric_limits<float>::max();
    case ConfigValueKind::Text: return v.is_string();
    }
    return false;
}
} // namespace

const char* ToText(ConfigRequestStatus status)
{
    switch (status) {
    case ConfigRequestStatus::None: return "None";
    case ConfigRequestStatus::Failed: return "Failed";
    case ConfigRequestStatus::Success: return "Success";
    case ConfigRequestStatus::Pending: return "Pending";
    }
    return "None";
}

int32_t RemoteConfig::GetInt(const std::string& key, int32_t fallback) const
{
    std::lock_guard lock(store->mutex);
    const nlohmann::json& fetched = store->fetched;
    auto it = fetched.find(key);
    return it != fetched.end() && Fits(*it, ConfigValueKind::Integer) ? it->get<int32_t>() : fallback;
}

float RemoteConfig::GetFloat(const std::string& key, float fallback) const
{
    std::lock_guard lock(store->mutex);
    const nlohmann::json& fetched = store->fetched;
    auto it = fetched.find(key);
    return it != fetched.end() && Fits(*it, ConfigValueKind::Float) ? static_cast<float>(it->get<double>()) : fallback;
}

std::string RemoteConfig::GetString(const std::string& key, const std::string& fallback) const
{
    std::lock_guard lock(store->mutex);
    const nlohmann::json& fetched = store->fetched;
    auto it = fetched.find(key);
    return it != fetched.end() && it->is_string() ? it->get<std::string>() : fallback;
}

void RemoteConfig::Store::Keep(nlohmann::json values)
{
    std::lock_guard lock(mutex);
    fetched = std::move(values);
}

std::string RemoteConfig::Accept(const std::string& body, const ConfigSchema& schema, Store& into)
{
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded()) return "the answer is not JSON";
    if (!j.is_object()) return "the answer is not a JSON object";
    for (const auto& [key, kind] : schema) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (!Fits(*it, kind)) {
            const char* wanted = kind == ConfigValueKind::Integer ? "a 32-bit integer"
                               : kind == ConfigValueKind::Float   ? "a number"
                                                                  : "a text";
            return "'" + key + "' is not " + wanted;
        }
    }
    nlohmann::json known = nlohmann::json::object();
    for (const auto& [key, kind] : schema) {
        if (j.contains(key)) known[key] = j[key];
    }
    into.Keep(std::move(known));
    return {};
}

HttpRemoteConfig::HttpRemoteConfig(std::string u, ConfigSchema s, Limits l)
    : url(std::move(u)), schema(std::move(s)), limits(l)
{
    // A plain path is a file beside the game: the desktop's stand-in for a configuration server.
    if (url.find("://") == std::string::npos && !url.empty() && url[0] == '/') url = "file://" + url;
}

void HttpRemoteConfig::FetchConfigs(const ConfigAttributes&, const ConfigAttributes&)
{
    HttpRequest request;
    request.url = url;
    request.connectTimeoutSeconds = limits.connectTimeoutSeconds;
    request.totalTimeoutSeconds = limits.totalTimeoutSeconds;
    request.maxBytes = limits.maxBytes;
    request.allowFile = true;
    // The worker owns copies of everything it needs; this object may be gone when it ends. Only
    // the handler (which posts to the main thread) and the kept values are shared.
    Completed handler = completed;
    ConfigSchema keys = schema;
    Workers::Run([shared = store, request, handler, keys](const std::atomic<bool>& cancel) {
        HttpResponse r = HttpPerform(request, cancel);
        ConfigResponse response;
        if (cancel) return;
        if (!r.ok) {
            response.status = ConfigRequestStatus::Failed;
            response.reason = r.error;
        } else if (std::string wrong = Accept(r.body, keys, *shared); !wrong.empty()) {
            response.status = ConfigRequestStatus::Failed;
            response.reason = wrong;
        } else {
            response.status = ConfigRequestStatus::Success;
        }
        if (handler) handler(response);
    });
}

void FakeRemoteConfig::Answer(ConfigRequestStatus status, const nlohmann::json& values)
{
    if (status == ConfigRequestStatus::Success) store->Keep(values);
    ConfigResponse r;
    r.status = status;
    if (completed) completed(r);
}

namespace RemoteConfigs {
RemoteConfig* Current() { return ConfigSlot().get(); }
void Set(std::unique_ptr<RemoteConfig> config) { ConfigSlot() = std::move(config); }
} // namespace RemoteConfigs

} // namespace hk
