// GameDevice: whether this device counts as slow, from its memory and graphics-device name held
// against the slow-device rule. A slow device cannot turn the screen filter on.
//
// The device is the --device profile's "memoryMB" and "graphicsDevice" where it gives them, else
// the real machine (SDL's system memory, the renderer's name). The rule is the remote settings'
// SlowDeviceRAM and SlowDeviceGPUs: their built-in defaults until fetched values are applied.
#pragma once

#include "engine/core/Event.h"

#include <cstdint>
#include <string>

namespace hk::GameDevice {

struct SlowRule {
    int32_t slowDeviceRam = 0;  // megabytes; less is slow
    std::string slowDeviceGpus; // a graphics-device name found inside is slow
};

// The remote settings' built-in rule.
SlowRule DefaultRule();
// The rule in force (DefaultRule until replaced); ApplyRule replaces it (the remote settings, once
// fetched) and raises RuleApplied.
const SlowRule& Rule();
void ApplyRule(SlowRule rule);
inline Event<> RuleApplied;

// Megabytes of system memory.
int32_t MemoryMegabytes();
// The graphics device's name.
std::string GraphicsDeviceName();

// Judged on every read, so it follows the rule as soon as it changes.
bool IsSlow();
// The verdict for given facts: less memory than the rule, or a name the list contains
// (case-sensitive; an empty name is never listed).
bool IsSlow(int32_t memoryMegabytes, const std::string& graphicsDevice, const SlowRule& rule);

// "Device RAM: is N", "Device GPU: is NAME", "Device Status: is slow" / "is not slow".
void DebugLog();

} // namespace hk::GameDevice
