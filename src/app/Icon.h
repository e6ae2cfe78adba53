// `hookling icon`: the application icon as a PNG, drawn by the game's own procedural art, so the
// installed icons at every size of the desktop's icon theme come from the build itself.
#pragma once

#include <string>

namespace hk {

constexpr int MinIconPixels = 16;
constexpr int MaxIconPixels = 1024;

// Writes a `size` x `size` PNG to `path`. 0 on success, 2 for a bad size, 1 when it cannot write.
int WriteIcon(const std::string& path, int size);

} // namespace hk
