/*
 * Provides two sign-in platforms behind one interface: a local one that keeps a random player id
 * on disk and a scripted one for tests. Both answer before the call returns, and on sign-in they
 * call the registered handler first and the completion after it. One slot owns the platform in
 * use, so replacing it destroys the earlier one and invalidates references to it.
 */
#include "services/identity/CloudPlatform.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/prefs/PrefsStore.h"

#include <sodium.h>

namespace hk {

namespace {

constexpr size_t PlayerIdBytes = 16;    // 128 random bits, written as 32 hex digits
constexpr size_t AccessTokenBytes = 32;

std::string RandomHex(size_t bytes)
{
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    // Two digits per byte plus the terminating zero that sodium_bin2hex writes: 16 bytes need 33
    // characters, and dropping the zero leaves 32.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
    hex.pop_back();
    return hex;
}

std::unique_ptr<CloudPlatform>& CloudSlot()
{
    static std::unique_ptr<CloudPlatform> current;
    return current;
}

} // namespace

void LocalCloudPlatform::Initialize(const std::string& environment, Done done)
{
    (void)environment; // one local account serves both environments
    state = CloudState::Initialized;
    done(std::nullopt);
}

void LocalCloudPlatform::SignInAnonymously(Done done)
{
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure.
    if (sodium_init() < 0) {
        if (handlers.signInFailed) handlers.signInFailed("no random source");
        done(std::string("no random source"));
        return;
    }
    if (playerId.empty()) {
        PrefsStoreDef def;
        def.path = DataFolder::File(AccountFileName);
        PrefsStore account(def);
        std::optional<std::string> stored = account.FindText(PlayerIdKey);
        // A stored id of any length other than 32 is treated as missing and replaced.
        if (stored && stored->size() == PlayerIdBytes * 2) {
            playerId = *stored;
        } else {
            playerId = RandomHex(PlayerIdBytes);
            account.SetText(PlayerIdKey, playerId, PrefsTrace::Secret);
            // A failed save does not fail the sign-in: the id still serves this run, but a later
            // run may have to make another.
            if (!account.Save()) Log::Warn("Player Services: the anonymous account could not be kept in the data folder");
        }
    }
    // The token is set before the handler runs, so IsSignedIn is already true inside it.
    accessToken = RandomHex(AccessTokenBytes);
    if (handlers.signedIn) handlers.signedIn();
    done(std::nullopt);
}

void FakeCloudPlatform::Initialize(const std::string& env, Done done)
{
    ++initializeCalls;
    environment = env;
    if (initializeError) {
        // The exchange empties the field, so an error set by a test fails one call and the next
        // call succeeds.
        std::string e = *std::exchange(initializeError, std::nullopt);
        done(e);
        return;
    }
    state = CloudState::Initialized;
    done(std::nullopt);
}

void FakeCloudPlatform::SignInAnonymously(Done done)
{
    ++signInCalls;
    if (signInError) {
        std::string e = *std::exchange(signInError, std::nullopt);
        if (handlers.signInFailed) handlers.signInFailed(e);
        done(e);
        return;
    }
    signedIn = true;
    expired = false;
    if (handlers.signedIn) handlers.signedIn();
    done(std::nullopt);
}

void FakeCloudPlatform::Expire()
{
    // signedIn stays true here: the session still exists but is no longer authorized until the
    // next successful sign-in clears the flag.
    expired = true;
    if (handlers.expired) handlers.expired();
}

void FakeCloudPlatform::SignOut()
{
    signedIn = false;
    if (handlers.signedOut) handlers.signedOut();
}

namespace CloudPlatforms {
CloudPlatform& Current()
{
    // The local platform is made on first use, and again after Set was given null.
    if (!CloudSlot()) CloudSlot() = std::make_unique<LocalCloudPlatform>();
    return *CloudSlot();
}
void Set(std::unique_ptr<CloudPlatform> platform) { CloudSlot() = std::move(platform); }
} // namespace CloudPlatforms

} // namespace hk
