// The level verifier: replays each level's stored solution in a fresh headless game, at every
// screen shape the game must serve.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hk {

// Every replay draws the same random numbers, so a stored solution is replayed exactly.
constexpr uint64_t VerifySeed = 0x5eed1e55;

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

// The play order: scene numbers of levels 1, 2, ... as the main scene lists them.
std::vector<int> PlayOrder();

// Replays `script` from launch in a fresh headless game (`hookling` at `self`) at `level` and
// `shape`. True when the flow passed scene `scene`; `gameTime` is then the unscaled time of the
// pass, else `why` says what happened.
bool ReplaySolution(const std::string& self, int scene, int level, const ScreenShape& shape, const std::string& script,
                    double& gameTime, std::string& why);

// `self` is the path of this executable; `scenes` limits the run (empty: every level), `shapes`
// limits the shapes by tag (empty: all three). Returns 0 when every solution wins its level at
// every shape, 1 when any fails, 2 for a bad scene or shape name.
int RunVerify(const std::string& self, const std::vector<std::string>& scenes, const std::vector<std::string>& shapes = {});

} // namespace hk
