// Attachments: decoration kept in step with physics. A part that copies another object's position,
// and a rope sprite drawn along a distance joint with a marker on each end.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Registry.h"

namespace hk {

class DistanceJoint2D;

// Puts its own object on the target's world position every frame; rotation and scale stay its own.
class FollowTransform : public Component {
public:
    Ref<GameObject> target; // may be empty, or destroyed: then it stays where it is

    static void Reflect(Fields<FollowTransform>& f);

    void LateUpdate() override;
};

// Stretches `ropeSprite` from the joint's anchor to its connected anchor. The sprite's art is one
// length unit of 1 / RopeLengthScale world units along its local up axis, starting at its origin.
class DrawDistance : public Component {
public:
    // Rope sprite length units per world unit (128 / 21).
    static constexpr float RopeLengthScale = 6.095238f;

    // May be left empty: then nothing is drawn. A joint that breaks is destroyed: drawing stops.
    Ref<DistanceJoint2D> distanceJoint;
    Ref<GameObject> ropeSprite;
    Ref<GameObject> anchorMarker;          // on the joint's own end
    Ref<GameObject> connectedAnchorMarker; // on the connected body's end

    static void Reflect(Fields<DrawDistance>& f);

    void Start() override;
    void LateUpdate() override;

private:
    Ref<GameObject> connectedObject; // the connected body's object at start, if any
};

} // namespace hk
