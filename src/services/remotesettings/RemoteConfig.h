// The remote-configuration service as the remote settings use it: register a completion handler,
// start a fetch, and typed lookups with a default. The completion may come on any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace hk {

enum class ConfigRequestStatus { None, Failed, Success, Pending };
const char* ToText(ConfigRequestStatus status); // "None", "Failed", "Success", "Pending"

struct ConfigResponse {
    ConfigRequestStatus status = ConfigRequestStatus::None;
    std::string reason; // why a fetch failed, fit for a log line
};

// What a fetch sends about the user and the app; both stay empty, so nothing is sent.
struct ConfigAttributes {};

// How a key is typed on the server: a fetched value of another type fails the whole fetch.
enum class ConfigValueKind { Integer, Float, Text };
using ConfigSchema = std::map<std::string, ConfigValueKind>;

class RemoteConfig {
public:
    using Completed = std::function<void(ConfigResponse)>;
    virtual ~RemoteConfig() = default;

    virtual void SetFetchCompleted(Completed handler) = 0;
    virtual void FetchConfigs(const ConfigAttributes& user, const ConfigAttributes& app) = 0;

    // The fetched value of `key`, or `fallback` when the fetched configuration lacks it.
    int32_t GetInt(const std::string& key, int32_t fallback) const;
    float GetFloat(const std::string& key, float fallback) const;
    std::string GetString(const std::string& key, const std::string& fallback) const;

protected:
    // The fetched values, shared with a fetch's worker so that it never outlives what it writes.
    struct Store {
        std::mutex mutex; // the worker stores; lookups read on the main thread
        nlohmann::json fetched = nlohmann::json::object();
        void Keep(nlohmann::json values);
    };
    // Checks `body` against the schema; on success keeps the schema's keys in `store`. Returns an
    // empty text, or what is wrong.
    static std::string Accept(const std::string& body, const ConfigSchema& schema, Store& store);

    std::shared_ptr<Store> store = std::make_shared<Store>();
};

// The settings at a URL: an http(s) address or a file (file:// or a plain path), read on a worker
// thread within the limits below.
class HttpRemoteConfig : public RemoteConfig {
public:
    struct Limits {
        double connectTimeoutSeconds = 5.0;
        double totalTimeoutSeconds = 10.0; // the whole transfer, answer included
        size_t maxBytes = 64 * 1024;       // a settings object is a few hundred bytes
    };

    HttpRemoteConfig(std::string url, ConfigSchema schema, Limits limits);

    void SetFetchCompleted(Completed handler) override { completed = std::move(handler); }
    void FetchConfigs(const ConfigAttributes& user, const ConfigAttributes& app) override;

private:
    std::string url;
    ConfigSchema schema;
    Limits limits;
    Completed completed;
};

// A service a test answers by hand, on the thread of its choosing.
class FakeRemoteConfig : public RemoteConfig {
public:
    void SetFetchCompleted(Completed handler) override { completed = std::move(handler); }
    void FetchConfigs(const ConfigAttributes&, const ConfigAttributes&) override { ++fetches; }

    // Delivers a completion now, on the calling thread.
    void Answer(ConfigRequestStatus status, const nlohmann::json& values = nlohmann::json::object());

    Completed completed;
    int fetches = 0;
};

namespace RemoteConfigs {
RemoteConfig* Current(); // nullptr when none was set up (no --remote-config)
void Set(std::unique_ptr<RemoteConfig> config);
} // namespace RemoteConfigs

} // namespace hk
