// The colour-blind look: what a level says by colour alone gets a shape as well. Every "Bounce"
// surface carries a row of white chevrons along its length (a bouncy ball a white star), and
// every candy a white ring, drawn in front of their own pictures. Added once, as the level loads,
// when the player chose the look; nothing else in the level changes.
#pragma once

namespace hk {

class Scene;

// Returns how many marks were added.
int AddColourBlindMarks(Scene& level);

} // namespace hk
