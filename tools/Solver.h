// The level solver: plays a level over and over in the real game, in this process, with random
// press sequences (where, how long after the last one, how long held), and keeps the shortest one
// that wins. The share of sequences that win is the level's measured difficulty.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hk::tools {

constexpr int MaxSolverPresses = 5;

struct SolveSettings {
    int scene = 0;              // the level's scene number; it must be in the play order
    int maxPresses = MaxSolverPresses; // sequences of 1 to this many presses, tried in equal numbers
    long attempts = 2000;       // stop after this many sequences...
    double seconds = 120.0;     // ...or this much wall-clock time, whichever comes first
    uint64_t seed = 1;          // the search's own random numbers; the game's seed is the verifier's
    int width = 1280;           // the screen the search plays at
    int height = 720;
    bool stopAtFirstWin = false; // a quick proof of winnability instead of a difficulty measure
};

struct Press {
    double time = 0.0;  // unscaled seconds from launch, as the solution script says
    double hold = 0.0;  // seconds the finger stays down
    Vec2 world{};       // where it presses, world units
};

struct SolveResult {
    long attempts = 0;
    long wins = 0;
    std::vector<long> attemptsByPresses; // index: number of presses (0 unused)
    std::vector<long> winsByPresses;
    int fewestPresses = 0;               // 0: no sequence won
    std::vector<std::vector<Press>> solutions; // the first wins with the fewest presses, in the order found
    double wallSeconds = 0.0;
    double gameSeconds = 0.0;            // game time played across all attempts
    double WinShare() const { return attempts ? static_cast<double>(wins) / static_cast<double>(attempts) : 0.0; }
};

// Runs the search. Returns false with a message when the level cannot be played at all (not in the
// play order, the game does not start). Call once per process: it boots the game.
bool Solve(const SolveSettings& settings, const std::string& dataDir, SolveResult& result, std::string& error);

// The input script of a solution, opened by a comment line holding `note`.
std::string SolutionScript(int scene, const std::vector<Press>& presses, const std::string& note);

} // namespace hk::tools
