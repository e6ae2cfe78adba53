// The record of measured difficulty (content/solutions/Difficulty.json): what the solver found for
// each level, read by the contact sheet and the README's level table.
#pragma once

#include <map>
#include <string>

namespace hk::tools {

struct Difficulty {
    double share = 0.0; // of the searched sequences, the part that won (0 to 1)
    int fewest = 0;     // fewest presses of a win; 0: none won
    long attempts = 0;
    unsigned long long seed = 0;
};

// Scene number to its measure. A missing file is an empty record; a damaged one is an error.
bool LoadDifficulty(const std::string& path, std::map<int, Difficulty>& out, std::string& error);
// Sets one level's measure and writes the file again (others' entries kept).
bool RecordDifficulty(const std::string& path, int scene, const Difficulty& d, std::string& error);
// "2.35 % / 2": share of wins and fewest presses, or "not measured".
std::string DifficultyText(const std::map<int, Difficulty>& record, int scene);

} // namespace hk::tools
