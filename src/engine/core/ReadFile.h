// Whole-file reads of what the game loads from outside (saves, input scripts, device profiles,
// scenes): only regular files, and only up to a size limit, so that a path to a device, a FIFO or a
// huge file is refused with a message instead of blocking start-up or eating memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hk {

// Every file the game reads whole is far smaller: the largest scene is a few hundred kilobytes.
inline constexpr size_t DefaultMaxFileBytes = 16u << 20;

enum class ReadFileStatus { Ok, Missing, Failed };

// Reads `path` into `out`. Missing (no error text) when nothing is there; Failed with `error`
// ("<path>: not a regular file", "<path>: larger than N bytes", "<path>: <system error>").
ReadFileStatus ReadWholeFile(const std::string& path, std::string& out, std::string& error,
                             size_t maxBytes = DefaultMaxFileBytes);
ReadFileStatus ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                             size_t maxBytes = DefaultMaxFileBytes);

} // namespace hk
