// Shared set-up of the fuzz targets: content from the source tree, no console noise.
#pragma once

#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace hk::fuzz {

// Once per process: only errors reach standard error (libFuzzer's own output stays readable).
inline void Quiet()
{
    static const bool done = [] {
        Log::SetConsoleLevel(LogLevel::Error);
        return true;
    }();
    (void)done;
}

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

} // namespace hk::fuzz
