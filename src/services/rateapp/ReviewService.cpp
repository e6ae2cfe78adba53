/*
 * Answers review requests without a store: both methods look up an error code in the device
 * profile and call back before they return. ReviewServices::Current creates this service on first
 * use unless Set has supplied another.
 */
#include "services/rateapp/ReviewService.h"

#include "engine/core/Trace.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"

#include <fstream>

namespace hk {

namespace {
std::unique_ptr<ReviewService>& ReviewSlot()
{
    static std::unique_ptr<ReviewService> current;
    return current;
}

// A missing record, a missing key or a value that is not text all mean success.
std::string ProfileError(const char* key)
{
    const nlohmann::json& p = Device::Profile();
    auto it = p.find("review");
    if (it == p.end() || !it->is_object()) return ReviewService::NoError;
    auto e = it->find(key);
    return e != it->end() && e->is_string() ? e->get<std::string>() : ReviewService::NoError;
}
} // namespace

void DesktopReviewService::RequestReviewFlow(Requested done)
{
    std::string error = ProfileError("requestError");
    if (error != NoError) {
        done(error, std::nullopt);
        return;
    }
    done(NoError, ReviewToken{"desktop-review"});
}

void DesktopReviewService::LaunchReviewFlow(const ReviewToken&, Launched done)
{
    std::string error = ProfileError("launchError");
    // Only a successful launch is recorded. The file is opened for appending, so earlier lines
    // stay, and it is closed again before done runs.
    if (error == NoError) {
        Trace::Write("analytics", {{"service", "review"}, {"event", "reviewFlowLaunched"}, {"params", nlohmann::json::object()}});
        std::ofstream(DataFolder::File(FileName), std::ios::app) << nlohmann::json{{"op", "shown"}}.dump() << '\n';
    }
    done(error);
}

namespace ReviewServices {
ReviewService& Current()
{
    if (!ReviewSlot()) ReviewSlot() = std::make_unique<DesktopReviewService>();
    return *ReviewSlot();
}
void Set(std::unique_ptr<ReviewService> service) { ReviewSlot() = std::move(service); }
} // namespace ReviewServices

} // namespace hk
