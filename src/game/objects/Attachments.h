// Attachments: decoration kept in step with physics. A part that copies another object's position,
// and a rope sprite drawn along a distance joint with a marker on each end.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"
#include "game/player/PlayerEyes.h"

#include <memory>

namespace hk {

class DistanceJoint2D;

// Puts its own object on the target's world position every frame; rotation and scale stay its own.
class FollowTransform : public Component {
public:
    GameObject* target = nullptr;

    static void Reflect(Fields<FollowTransform>& f);

    void Start() override;
    void LateUpdate() override;

private:
    WatchedObject followed;
};

// Stretches `ropeSprite` from the joint's anchor to its connected anchor. The sprite's art is one
// length unit of 1 / RopeLengthScale world units along its local up axis, starting at its origin.
class DrawDistance : public Component {
public:
    // Rope sprite length units per world unit (128 / 21).
    static constexpr float RopeLengthScale = 6.095238f;

    DistanceJoint2D* distanceJoint = nullptr; // may be left empty: then nothing is drawn
    GameObject* ropeSprite = nullptr;
    GameObject* anchorMarker = nullptr;          // on the joint's own end
    GameObject* connectedAnchorMarker = nullptr; // on the connected body's end

    static void Reflect(Fields<DrawDistance>& f);

    void Start() override;
    void LateUpdate() override;

private:
    std::shared_ptr<bool> jointAlive; // a joint that breaks is destroyed: stop drawing it then
    GameObject* jointObject = nullptr;
    WatchedObject connectedObject;    // the connected body's object at start, if any
    WatchedObject rope, anchorEnd, connectedEnd;
};

} // namespace hk
