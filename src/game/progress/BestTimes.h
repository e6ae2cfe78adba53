// The fastest pass of each level: shown on its card in the main menu and when it is beaten.
//
// Kept in the progress store under "BestTime<scene number>", scaled seconds of the winning attempt
// alone (a restart starts the clock again; a pause stops it). Keyed by scene rather than level, so
// a new play order keeps everyone's times with their levels. A time only ever gets shorter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace hk::BestTimes {

std::string Key(int32_t scene);

// None when the level was never passed, or the stored value is not a time (not finite, 0 or less).
std::optional<float> Get(int32_t scene);

// Stores `seconds` when it beats the best (or there is none) and saves at once; true when it did.
bool Record(int32_t scene, float seconds);

// The attempt clock: the level flow starts it with every level start, restarts included.
void StartAttempt();
float AttemptSeconds();

// "12.34": two decimals, the way every view shows a time.
std::string Format(float seconds);

// The last pass of this launch, for the pass banner.
struct Pass {
    int32_t scene = 0;
    float seconds = 0;
    bool newBest = false;
    std::optional<float> before; // the best it was measured against
};
const Pass& LastPass();

} // namespace hk::BestTimes
