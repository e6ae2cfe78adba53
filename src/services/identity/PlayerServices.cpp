/*
 * Takes the player from no connection to a signed-in session through two coroutines, Initialize
 * and then Authorize. The sequence runs when the component starts and again when the internet is
 * switched on, so each step first checks whether it is already done or under way. Completions
 * return through a mailbox and notifications through a main-thread queue, because the platform may
 * call from another thread.
 */
#include "services/identity/PlayerServices.h"

#include "engine/console/StatusEntries.h"
#include "engine/async/Wait.h"
#include "engine/data/Registry.h"
#include "services/connectivity/Internet.h"
#include "services/core/GameHooks.h"
#include "services/core/Mailbox.h"
#include "services/flavour/GameVersion.h"
#include "services/identity/CloudPlatform.h"

namespace hk {

namespace {
constexpr float StepPauseSeconds = 1.0f; // before each step, once the connection is there
}

void PlayerServices::Status(const std::string& text, const std::string& log)
{
    StatusEntries::Report("Player Services", "Status", text, log);
}

bool PlayerServices::Initialized() { return CloudPlatforms::Current().State() == CloudState::Initialized; }

bool PlayerServices::Authorized()
{
    const CloudPlatform& c = CloudPlatforms::Current();
    // An expired session counts as not authorized, so the next run of the sequence signs in again.
    return c.IsSignedIn() && c.IsAuthorized() && !c.IsExpired();
}

// Checks once per frame without a time limit, so a waiter stays suspended for as long as sign-in
// has not succeeded.
Task PlayerServices::WaitForInitializedAndAuthorized()
{
    while (!InitializedAndAuthorized()) co_await Wait::NextFrame();
    co_await Wait::MainThread();
}

void PlayerServices::Start()
{
    InitializeAndAuthorize();
    // Besides the first connection, this gives a step that failed earlier another try when the
    // internet comes back.
    switchedOnSubscription = Internet::SwitchedOn.Subscribe([this] { InitializeAndAuthorize(); }, this);
}

void PlayerServices::OnDestroy()
{
    // The subscribed callback captures this, so it has to go before the component does.
    Internet::SwitchedOn.Unsubscribe(switchedOnSubscription);
    if (instance == this) instance = nullptr;
}

void PlayerServices::InitializeAndAuthorize() { InitializeAndAuthorizeSequence(); }

Task PlayerServices::InitializeAndAuthorizeSequence()
{
    if (GameVersion::IsWebGLVersion()) co_return;
    co_await Initialize();
    // This runs even after a failed Initialize, but then returns at once because the platform is
    // not initialized.
    co_await Authorize();
}

Task PlayerServices::Initialize()
{
    if (Initialized() || initializing || authorizing) co_return;
    // The flag is set before the first wait. When the connection returns, the subscription starts
    // a second sequence, which finds the flag set and leaves the work to this one.
    initializing = true;
    if (Internet::IsOff()) {
        Status("Waiting Internet...", "to Initialize");
        co_await Internet::WaitForInternetSwitchedOn();
    } else {
        co_await Wait::RealTime(StepPauseSeconds);
    }
    // Read after the wait, so a change of the developer option made in the meantime still counts.
    Environment = GameHooks::Current().developerOption(DevelopmentEnvironmentOption) ? DevelopmentEnvironment
                                                                                      : ProductionEnvironment;
    Status("Initializing...");
    Mailbox<std::optional<std::string>> done;
    CloudPlatforms::Current().Initialize(Environment, Deliver(done));
    co_await Arrival(done);
    std::optional<std::string> error = *done.Take();
    if (error) {
        Status("Exception", *error);
    } else {
        switch (CloudPlatforms::Current().State()) {
        case CloudState::Uninitialized: Status("Uninitialized"); break;
        case CloudState::Initializing: Status("Initializing..."); break;
        case CloudState::Initialized: Status(std::string("Initialized ") + Environment); break;
        }
    }
    // Cleared after an error too, otherwise no later sequence could try again.
    initializing = false;
}

Task PlayerServices::Authorize()
{
    if (!Initialized() || Authorized() || initializing || authorizing) co_return;
    authorizing = true;
    if (Internet::IsOff()) {
        Status("Waiting Internet...", "to Authorize");
        co_await Internet::WaitForInternetSwitchedOn();
    } else {
        co_await Wait::RealTime(StepPauseSeconds);
    }
    // Handlers go in before the sign-in call because a platform may notify from inside it, as the
    // local one does.
    RegisterHandlers();
    Status("Signing In...");
    Mailbox<std::optional<std::string>> done;
    CloudPlatforms::Current().SignInAnonymously(Deliver(done));
    co_await Arrival(done);
    // A failed sign-in ends here with authorizing still set: the sign-in-failed handler clears it.
    if (*done.Take()) co_return;
    authorizing = false;
}

void PlayerServices::RegisterHandlers()
{
    // The handlers capture the poster and not this, so the platform can still call them after the
    // component is gone.
    auto post = mainThread.Poster();
    CloudPlatform::Handlers h;
    // The player id is an identifier of the player: the log says that one exists, never which.
    h.signedIn = [post] { post([] { Status(std::string("Signed In ") + Environment, "PlayerId: (hidden)"); }); };
    h.signInFailed = [post](const std::string& message) {
        post([message] {
            Status("Sign In failed", "Message: " + message);
            // The component is looked up when the call runs, and a null instance leaves nothing to
            // reset. Clearing the flag lets a later sequence sign in again.
            if (instance) instance->authorizing = false;
        });
    };
    h.signedOut = [post] { post([] { Status("Signed Out"); }); };
    h.expired = [post] { post([] { Status("Expired"); }); };
    CloudPlatforms::Current().SetHandlers(std::move(h));
}

HK_REGISTER_COMPONENT(PlayerServices);

} // namespace hk
