// Shared set-up of the fuzz targets: content from the source tree, no console noise.
#pragma once

#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace hk::fuzz {

// Once per process: no log line reaches standard error, where libFuzzer and the sanitizers
// report (every rejected input logs an error, millions of them in a long run).
inline void Quiet()
{
    static const bool done = [] {
        Log::SetConsoleLevel(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1));
        return true;
    }();
    (void)done;
}

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

} // namespace hk::fuzz
