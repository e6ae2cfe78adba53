// PlayerRope: switches the physical rope on and off for the hook. The rope runs from a rope-start
// body on the character to a rope-finish body pinned where the hook stuck.
//
// How the rope holds is scene content: `ropeJoint` may be a slider (a telescoping line whose
// limits and motor decide whether it reels in) or a distance joint with a maximum only (a slack
// rope). Either way it is made where the bodies stand, so the rope starts as long as the distance
// at the moment of sticking.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"

namespace hk {

class HingeJoint2D;
class Joint2D;
class Rigidbody2D;

class PlayerRope : public Component {
public:
    Ref<GameObject> ropeStart;                  // on the character; its x axis is turned towards the anchor
    Ref<GameObject> player;                     // the character
    Ref<GameObject> ropeFinish;                 // the rope's end
    Ref<Rigidbody2D> ropeFinishBody;            // the rope's end, placed at the hit point
    Ref<HingeJoint2D> ropeFinishJoint;          // pins the rope end to the hit body (or the world)
    Ref<Joint2D> ropeJoint;                     // rope start to rope end

    static void Reflect(Fields<PlayerRope>& f);

    // Hangs the character on a rope to `hitPoint` (world units), pinned to `hitBody` (null: the world).
    void EnableRope(Vec2 hitPoint, Rigidbody2D* hitBody);
    // Lets go: the character keeps whatever velocity the swing gave it.
    void DisableRope();
};

} // namespace hk
