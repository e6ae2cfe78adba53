// The install-attribution service's client as the game uses it: store type, opt-in, connect,
// named events, the attribution and deferred deep-link records, and the customer user id.
#pragma once

#include "services/analytics/Outbox.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hk {

enum class AppStoreType { Other, GooglePlay };

// A record as the service delivers it: text pairs in the service's own order.
using AttributionRecord = std::vector<std::pair<std::string, std::string>>;

class AttributionClient {
public:
    using Delivered = std::function<void(AttributionRecord)>; // may be called on another thread
    virtual ~AttributionClient() = default;

    virtual void SetAppStoreType(AppStoreType type) = 0;
    virtual void OptIn() = 0;
    virtual void Connect() = 0;
    virtual void SendEvent(const std::string& name) = 0;
    virtual void GetAttributionInfo(Delivered delivered) = 0;
    virtual void GetDeeplink(Delivered delivered) = 0;
    virtual void SetCustomerUserId(const std::string& id) = 0;
    virtual std::string GetCustomerUserId() = 0;
    virtual void Pump(double now) { (void)now; }
};

// The desktop client: events go to the outbox (attribution-outbox.jsonl) and, with an endpoint,
// on to it with the service key as a header. The records and a customer user id the service
// already knows come from the device profile ("attribution", "deeplink": objects of texts;
// "attributionUserId": text); a record the profile lacks never arrives, as from a silent service.
class OutboxAttributionClient : public AttributionClient {
public:
    static constexpr const char* OutboxFileName = "attribution-outbox.jsonl";

    explicit OutboxAttributionClient(OutboxDef def);
    void SetAppStoreType(AppStoreType type) override { storeType = type; }
    void OptIn() override { optedIn = true; }
    void Connect() override { connected = true; }
    void SendEvent(const std::string& name) override;
    void GetAttributionInfo(Delivered delivered) override;
    void GetDeeplink(Delivered delivered) override;
    void SetCustomerUserId(const std::string& id) override { customerUserId = id; }
    std::string GetCustomerUserId() override { return customerUserId; }
    void Pump(double now) override { outbox.Pump(now); }

    // Checks the profile's records; `error` names the field that is wrong.
    static bool CheckProfile(std::string& error);

private:
    Outbox outbox;
    AppStoreType storeType = AppStoreType::Other;
    bool optedIn = false;
    bool connected = false;
    std::string customerUserId;
};

// A client that only remembers, for tests; records arrive when the test delivers them.
class FakeAttributionClient : public AttributionClient {
public:
    AppStoreType storeType = AppStoreType::Other;
    int connects = 0;
    bool optedIn = false;
    std::vector<std::string> sent;
    Delivered attributionWaiting, deeplinkWaiting;
    std::string customerUserId;

    void SetAppStoreType(AppStoreType type) override { storeType = type; }
    void OptIn() override { optedIn = true; }
    void Connect() override { ++connects; }
    void SendEvent(const std::string& name) override { sent.push_back(name); }
    void GetAttributionInfo(Delivered d) override { attributionWaiting = std::move(d); }
    void GetDeeplink(Delivered d) override { deeplinkWaiting = std::move(d); }
    void SetCustomerUserId(const std::string& id) override { customerUserId = id; }
    std::string GetCustomerUserId() override { return customerUserId; }
};

namespace AttributionClients {
// The client for the service key (the desktop client unless a test set another).
AttributionClient& ForKey(const std::string& sdkKey);
void Set(std::unique_ptr<AttributionClient> client);
} // namespace AttributionClients

} // namespace hk
