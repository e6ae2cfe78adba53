// The contact sheet: one picture of every level of the play order, side by side, each labelled
// with its number, scene and measured difficulty.
#pragma once

#include <string>

namespace hk::tools {

struct SheetSettings {
    std::string out;          // the PNG to write
    std::string hookling;     // the game binary that takes each level's picture
    std::string difficulty;   // the solver's record of measured difficulty (may be missing)
    int columns = 6;
    int thumbWidth = 320;     // each level's picture, pixels (taken at 16:9)
    double at = 1.2;          // unscaled seconds from launch at which the picture is taken
};

// Returns 0 when the sheet was written, 1 when a picture could not be taken or the file written.
int MakeContactSheet(const SheetSettings& settings);

} // namespace hk::tools
