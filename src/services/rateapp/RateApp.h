// The store review prompt: prepared when the player first passes the level RateAppAfterLevel, shown
// at the start of the next level. Only the Google Play flavour on a device that is no television
// has a review service; everywhere else every operation does nothing.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "services/rateapp/ReviewService.h"

#include <cstdint>
#include <optional>

namespace hk {

class RateAppGooglePlay : public Component {
public:
    static inline RateAppGooglePlay* instance = nullptr;
    static inline ReviewService* reviewManager = nullptr;       // present once initialised
    static inline std::optional<ReviewToken> playReviewInfo;    // present once prepared

    static void Init() { CreateReviewManager(); }
    static void CreateReviewManager();
    static void Prepare() { RequestReviewInfo(); }
    static void RequestReviewInfo();
    static void Show() { LaunchInAppReviewFlow(); }
    static void LaunchInAppReviewFlow();
    static void ResetForTests();

    void Awake() override { instance = this; }
    void OnDestroy() override
    {
        if (instance == this) instance = nullptr;
    }

private:
    static Task RequestSequence();
    static Task LaunchSequence();
};

// An empty component: the App Store flavour has no prompt.
class RateAppAppStore : public Component {};

class RateApp : public Component {
public:
    static bool IsReviewFlavour();
    static void Init();
    static bool IsInited();
    static void Prepare();
    static bool IsPrepared();
    static void Show();
    static bool IsRateAppAfterLevel(int32_t level);

    void Start() override { Init(); }
};

} // namespace hk
