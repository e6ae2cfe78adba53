// The store's in-app review service: request a review token, then launch the review flow with it.
// Both complete later, maybe on another thread, with an error code ("NoError" on success).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace hk {

struct ReviewToken {
    std::string id;
};

class ReviewService {
public:
    using Requested = std::function<void(std::string errorCode, std::optional<ReviewToken> token)>;
    using Launched = std::function<void(std::string errorCode)>;
    static constexpr const char* NoError = "NoError";

    virtual ~ReviewService() = default;
    virtual void RequestReviewFlow(Requested done) = 0;
    virtual void LaunchReviewFlow(const ReviewToken& token, Launched done) = 0;
};

// The desktop stand-in for the store: a request succeeds (or fails with the device profile's
// "review": {"requestError": "..."}), a launch writes a line to review.jsonl in the data folder
// and an `analytics` trace line of the service "review" (or fails with "launchError"). Like the
// store, it says nothing of what the player chose.
class DesktopReviewService : public ReviewService {
public:
    static constexpr const char* FileName = "review.jsonl";
    void RequestReviewFlow(Requested done) override;
    void LaunchReviewFlow(const ReviewToken& token, Launched done) override;
};

class FakeReviewService : public ReviewService {
public:
    Requested pendingRequest;
    Launched pendingLaunch;
    int requests = 0, launches = 0;
    void RequestReviewFlow(Requested done) override
    {
        ++requests;
        pendingRequest = std::move(done);
    }
    void LaunchReviewFlow(const ReviewToken&, Launched done) override
    {
        ++launches;
        pendingLaunch = std::move(done);
    }
};

namespace ReviewServices {
ReviewService& Current();
void Set(std::unique_ptr<ReviewService> service);
} // namespace ReviewServices

} // namespace hk
