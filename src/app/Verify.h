// The level verifier: replays each level's stored solution in a fresh headless game, at every
// screen shape the game must serve.
#pragma once

#include <string>
#include <vector>

namespace hk {

// A window shape the verifier replays at; `tag` names a solution written for that shape alone
// (content/solutions/Level84.20x9.input beside Level84.input).
struct ScreenShape {
    const char* tag;
    int width;
    int height;
};

// 4:3, 16:9 and 20:9: the tallest, the common and the widest view of the field.
const std::vector<ScreenShape>& VerifyShapes();

// The solution that `shape` replays for `scene`: the shape's own file when there is one, else the
// level's common one. Empty when neither exists.
std::string SolutionFor(int scene, const ScreenShape& shape);

// `self` is the path of this executable; `scenes` limits the run (empty: every level), `shapes`
// limits the shapes by tag (empty: all three). Returns 0 when every solution wins its level at
// every shape, 1 when any fails, 2 for a bad scene or shape name.
int RunVerify(const std::string& self, const std::vector<std::string>& scenes, const std::vector<std::string>& shapes = {});

} // namespace hk
