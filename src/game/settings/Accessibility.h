// The player's accessibility choices, kept in the progress store and applied at once:
// - reduced motion: no screen filter, no win burst, views change without their animations;
// - the colour-blind look: "Bounce" surfaces carry a pattern of white chevrons and the candy a
//   ring, so neither is told by its colour alone;
// - text size: 100, 125 or 150 % for every text of every view (a text that would no longer fit its
//   box shrinks back towards its own size, never below it, so nothing is cut).
#pragma once

#include "engine/core/Event.h"

#include <array>
#include <cstdint>

namespace hk::Accessibility {

constexpr const char* ReducedMotionKey = "ReducedMotion";
constexpr const char* ColourBlindLookKey = "ColourBlindLook";
constexpr const char* TextSizeKey = "TextSize";
constexpr std::array<int32_t, 3> TextSizes = {100, 125, 150};

bool ReducedMotion();                 // default false
void SetReducedMotion(bool on);
bool ColourBlindLook();               // default false
void SetColourBlindLook(bool on);
// Percent; a stored value that is not one of TextSizes reads as 100.
int32_t TextSize();
void SetTextSize(int32_t percent);
// The next of TextSizes after the current one, round.
int32_t NextTextSize();

// Pushes the stored choices to the text layout and the screen filter (start-up and every change).
void Apply();

// Raised after any choice changed and was applied.
inline Event<> Changed;

} // namespace hk::Accessibility
