// Random numbers for gameplay: one seeded generator so that a run can be replayed.
#pragma once

#include <cstdint>

namespace hk::Random {

void Seed(uint64_t seed);
// A seed from the operating system's entropy, for a launch that does not fix one.
uint64_t FreshSeed();
// Uniform in [min, max) for integers (Unity's Random.Range(int, int)); max <= min returns min.
int Range(int min, int max);
// Uniform in [min, max] for floats.
float Range(float min, float max);
float Value(); // [0, 1]

} // namespace hk::Random
