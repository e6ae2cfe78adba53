// The shared random generator: a fixed seed replays the same numbers; launches without one differ.
#include "engine/core/Random.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<int> Draws(int count)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(hk::Random::Range(1, 1000));
    return out;
}

} // namespace

TEST(Random, TheSameSeedReplaysTheSameNumbers)
{
    hk::Random::Seed(42);
    std::vector<int> first = Draws(20);
    hk::Random::Seed(42);
    EXPECT_EQ(Draws(20), first);
    hk::Random::Seed(43);
    EXPECT_NE(Draws(20), first);
}

// Guards against a generator left on its built-in seed: every launch played the same "random"
// levels after the last level was passed.
TEST(Random, FreshSeedsDifferFromLaunchToLaunch)
{
    uint64_t a = hk::Random::FreshSeed();
    uint64_t b = hk::Random::FreshSeed();
    EXPECT_NE(a, b);
    hk::Random::Seed(a);
    std::vector<int> first = Draws(20);
    hk::Random::Seed(b);
    EXPECT_NE(Draws(20), first);
}
