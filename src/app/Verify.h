// The level verifier: replays each level's stored solution in a fresh headless game, at every
// screen shape the game must serve.
#pragma once

#include "game/flow/Solutions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hk {

// Every replay draws the same random numbers, so a stored solution is replayed exactly.
constexpr uint64_t VerifySeed = 0x5eed1e55;

// The play order: scene numbers of levels 1, 2, ... as the main scene lists them.
std::vector<int> PlayOrder();
// The level at which `order` plays `scene`, or 0 when it does not.
int LevelOfScene(const std::vector<int>& order, int scene);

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
