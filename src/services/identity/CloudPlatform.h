// The cloud platform's client as the player services use it: start the services for an
// environment, sign in anonymously, and four notifications. Completions and notifications may
// arrive on any thread; callers move them to the main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace hk {

enum class CloudState { Uninitialized, Initializing, Initialized };

class CloudPlatform {
public:
    struct Handlers {
        std::function<void()> signedIn;
        std::function<void(const std::string& message)> signInFailed;
        std::function<void()> signedOut;
        std::function<void()> expired;
    };
    // An error's full text, or nothing on success.
    using Done = std::function<void(std::optional<std::string> error)>;

    virtual ~CloudPlatform() = default;

    virtual void Initialize(const std::string& environment, Done done) = 0;
    virtual CloudState State() const = 0;

    // Every call replaces the handlers registered before.
    virtual void SetHandlers(Handlers handlers) = 0;
    virtual void SignInAnonymously(Done done) = 0;
    virtual bool IsSignedIn() const = 0;
    virtual bool IsAuthorized() const = 0;
    virtual bool IsExpired() const = 0;
    // The anonymous account's id; an identifier of the player, so never logged.
    virtual std::string PlayerId() const = 0;
};

// The desktop's own account: an anonymous player id made once and kept, enciphered, in the data
// folder (cloud.dat); each sign-in issues a fresh access token that lives in memory only.
class LocalCloudPlatform : public CloudPlatform {
public:
    static constexpr const char* AccountFileName = "cloud.dat";
    static constexpr const char* PlayerIdKey = "PlayerId";

    void Initialize(const std::string& environment, Done done) override;
    CloudState State() const override { return state; }
    void SetHandlers(Handlers h) override { handlers = std::move(h); }
    void SignInAnonymously(Done done) override;
    bool IsSignedIn() const override { return !accessToken.empty(); }
    bool IsAuthorized() const override { return !accessToken.empty(); }
    bool IsExpired() const override { return false; }
    std::string PlayerId() const override { return playerId; }

private:
    CloudState state = CloudState::Uninitialized;
    Handlers handlers;
    std::string playerId;
    std::string accessToken; // proves the sign-in to the platform; never shown, logged or stored
};

// A platform a test drives by hand: it answers when told to.
class FakeCloudPlatform : public CloudPlatform {
public:
    std::optional<std::string> initializeError; // the next start fails with this text
    std::optional<std::string> signInError;     // the next sign-in fails with this message
    std::string playerId = "fake-player";
    int initializeCalls = 0;
    int signInCalls = 0;

    void Initialize(const std::string& environment, Done done) override;
    CloudState State() const override { return state; }
    void SetHandlers(Handlers h) override { handlers = std::move(h); }
    void SignInAnonymously(Done done) override;
    bool IsSignedIn() const override { return signedIn; }
    bool IsAuthorized() const override { return signedIn && !expired; }
    bool IsExpired() const override { return expired; }
    std::string PlayerId() const override { return playerId; }

    void Expire();
    void SignOut();

    std::string environment;
    CloudState state = CloudState::Uninitialized;
    Handlers handlers;
    bool signedIn = false;
    bool expired = false;
};

namespace CloudPlatforms {
CloudPlatform& Current(); // the desktop's own unless a test set another
void Set(std::unique_ptr<CloudPlatform> platform);
} // namespace CloudPlatforms

} // namespace hk
