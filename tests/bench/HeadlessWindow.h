// The window the drawing benchmarks draw into: offscreen video and the software renderer, opened
// once per program at the given size.
#pragma once

#include "engine/platform/Platform.h"

#include <string>

namespace hk::bench {

inline bool OpenHeadlessWindow(int width, int height)
{
    if (Platform::IsInitialised()) return true;
    Platform::Config config;
    config.width = width;
    config.height = height;
    config.headless = true;
    std::string error;
    return Platform::Init(config, error);
}

} // namespace hk::bench
