// Where a level's stored solution lives, for each screen shape the game must serve: the verifier
// replays them and the pause menu's Watch plays them with a ghost.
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

// The shape nearest to a screen of `width` over `height` (by the ratio of their aspects).
const ScreenShape& NearestShape(float width, float height);

// The solution that `shape` replays for `scene`: the shape's own file when there is one, else the
// level's common one. Empty when neither exists.
std::string SolutionFor(int scene, const ScreenShape& shape);

} // namespace hk
