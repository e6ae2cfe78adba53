#include "engine/core/Random.h"

#include <random>

namespace hk::Random {

namespace {
std::mt19937_64& Engine()
{
    static std::mt19937_64 engine{0x5eed1e55u};
    return engine;
}
} // namespace

void Seed(uint64_t seed) { Engine().seed(seed); }

uint64_t FreshSeed()
{
    std::random_device entropy;
    return (uint64_t(entropy()) << 32) ^ entropy();
}

int Range(int min, int max)
{
    if (max <= min) return min;
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(Engine());
}

float Range(float min, float max)
{
    if (max <= min) return min;
    std::uniform_real_distribution<float> dist(min, max);
    return dist(Engine());
}

float Value() { return Range(0.0f, 1.0f); }

} // namespace hk::Random
