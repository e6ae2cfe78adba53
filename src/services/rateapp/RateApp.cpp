#include "services/rateapp/RateApp.h"

#include "engine/console/StatusEntries.h"
#include "engine/async/Wait.h"
#include "engine/data/Registry.h"
#include "services/core/Mailbox.h"
#include "services/flavour/GameVersion.h"
#include "services/remotesettings/RemoteSettings.h"

namespace hk {

namespace {
void Status(const std::string& text, const std::string& log = {}) { StatusEntries::Report("Rate App", "Status", text, log); }

} // namespace

// A finished request as the request sequence reads it (named: it lives in the sequence's frame).
struct ReviewRequestResult {
    std::string error;
    std::optional<ReviewToken> token;
};

namespace {
using RequestResult = ReviewRequestResult;

ReviewService::Requested DeliverRequest(Mailbox<RequestResult> box)
{
    return [box](std::string error, std::optional<ReviewToken> token) mutable { box.Put({std::move(error), std::move(token)}); };
}
} // namespace

void RateAppGooglePlay::ResetForTests()
{
    reviewManager = nullptr;
    playReviewInfo.reset();
}

void RateAppGooglePlay::CreateReviewManager()
{
    Status("Initializing...");
    reviewManager = &ReviewServices::Current();
    Status("Initialized");
}

void RateAppGooglePlay::RequestReviewInfo() { RequestSequence(); }

Task RateAppGooglePlay::RequestSequence()
{
    Status("Requesting...");
    Mailbox<RequestResult> box;
    reviewManager->RequestReviewFlow(DeliverRequest(box));
    co_await Arrival(box);
    RequestResult r = *box.Take();
    if (r.error != ReviewService::NoError || !r.token) {
        Status("Request failed", "Error: " + r.error);
        co_return;
    }
    Status("Requested");
    playReviewInfo = r.token;
}

void RateAppGooglePlay::LaunchInAppReviewFlow() { LaunchSequence(); }

Task RateAppGooglePlay::LaunchSequence()
{
    Status("Trying to show...");
    Mailbox<std::string> box;
    reviewManager->LaunchReviewFlow(*playReviewInfo, Deliver(box));
    co_await Arrival(box);
    std::string error = *box.Take();
    // Whatever the outcome, this preparation is spent.
    playReviewInfo.reset();
    if (error != ReviewService::NoError)
        Status("Show failed", "Error: " + error);
    else
        Status("Show tried", "but we can't know the result via code");
}

bool RateApp::IsReviewFlavour() { return GameVersion::IsGooglePlayPhone(); }

void RateApp::Init()
{
    if (IsReviewFlavour() && !IsInited()) RateAppGooglePlay::Init();
}

bool RateApp::IsInited() { return IsReviewFlavour() && RateAppGooglePlay::reviewManager != nullptr; }

void RateApp::Prepare()
{
    if (IsInited() && !IsPrepared() && IsReviewFlavour()) RateAppGooglePlay::Prepare();
}

bool RateApp::IsPrepared() { return IsReviewFlavour() && RateAppGooglePlay::playReviewInfo.has_value(); }

void RateApp::Show()
{
    if (IsInited() && IsPrepared() && IsReviewFlavour()) RateAppGooglePlay::Show();
}

bool RateApp::IsRateAppAfterLevel(int32_t level) { return level == RemoteSettings::RateAppAfterLevel; }

HK_REGISTER_COMPONENT(RateApp);
HK_REGISTER_COMPONENT(RateAppGooglePlay);
HK_REGISTER_COMPONENT(RateAppAppStore);

} // namespace hk
