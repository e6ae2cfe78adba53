#include "game/progress/BestTimes.h"

#include "engine/core/Time.h"
#include "game/progress/LocalProgress.h"

#include <cmath>
#include <cstdio>

namespace hk::BestTimes {

namespace {
double attemptStart = 0;
Pass lastPass;
} // namespace

std::string Key(int32_t scene) { return "BestTime" + std::to_string(scene); }

std::optional<float> Get(int32_t scene)
{
    PrefsStore* store = LocalProgress::Store();
    if (!store) return std::nullopt;
    std::optional<float> stored = store->FindFloat(Key(scene));
    if (!stored || !std::isfinite(*stored) || *stored <= 0) return std::nullopt;
    return stored;
}

bool Record(int32_t scene, float seconds)
{
    std::optional<float> best = Get(scene);
    const bool beaten = std::isfinite(seconds) && seconds > 0 && (!best || seconds < *best);
    lastPass = {scene, seconds, beaten, best};
    if (!beaten) return false;
    if (PrefsStore* store = LocalProgress::Store()) {
        store->SetFloat(Key(scene), seconds);
        store->Save();
    }
    return true;
}

void StartAttempt() { attemptStart = Time::time; }

float AttemptSeconds() { return static_cast<float>(Time::time - attemptStart); }

std::string Format(float seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(seconds));
    return text;
}

const Pass& LastPass() { return lastPass; }

} // namespace hk::BestTimes
