// The pop-in and pop-out of a tutorial's hint picture: its scale and the opacity of every sprite
// and text under it, in scaled time, so a paused game freezes the hint with everything else.
#pragma once

namespace hk {

class Component;
class GameObject;

namespace TutorialHint {

// At once: invisible and shrunk to nothing.
void Conceal(GameObject& hint);
// Scale to 1 over 0.9 s (back-out) and fade in over 0.3 s.
void Show(Component& owner, GameObject& hint);
// Scale to 0 over 0.6 s (back-in) and fade out over 0.2 s after 0.4 s.
void Hide(Component& owner, GameObject& hint);

} // namespace TutorialHint
} // namespace hk
