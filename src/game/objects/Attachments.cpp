// Attachments: position copies and the rope drawn along a distance joint.
#include "game/objects/Attachments.h"

#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

namespace hk {

// --- FollowTransform -----------------------------------------------------------------------------

void FollowTransform::Reflect(Fields<FollowTransform>& f) { f.Field("target", &FollowTransform::target); }

void FollowTransform::LateUpdate()
{
    if (target) transform().SetPosition(target->transform.Position());
}

// --- DrawDistance --------------------------------------------------------------------------------

void DrawDistance::Reflect(Fields<DrawDistance>& f)
{
    f.Field("distanceJoint", &DrawDistance::distanceJoint);
    f.Field("ropeSprite", &DrawDistance::ropeSprite);
    f.Field("anchorMarker", &DrawDistance::anchorMarker);
    f.Field("connectedAnchorMarker", &DrawDistance::connectedAnchorMarker);
}

void DrawDistance::Start()
{
    if (!distanceJoint) return;
    if (Rigidbody2D* connected = distanceJoint->ConnectedBody()) connectedObject = &connected->gameObject();
}

void DrawDistance::LateUpdate()
{
    if (!distanceJoint) return;
    const Vec2 a = distanceJoint->transform().TransformPoint(distanceJoint->Anchor());
    // A connected body that is gone leaves the joint holding to the world at the raw anchor.
    const bool connected = connectedObject && distanceJoint->ConnectedBody();
    const Vec2 b = connected ? connectedObject->transform.TransformPoint(distanceJoint->ConnectedAnchor())
                             : distanceJoint->ConnectedAnchor();
    if (ropeSprite) {
        Transform& t = ropeSprite->transform;
        const Vec2 along = b - a;
        const float length = along.Length();
        t.SetPosition(a);
        // Up along the rope; a rope of no length keeps the turn it had.
        if (length > 0.0f) t.SetRotation(std::atan2(along.y, along.x) * Rad2Deg - 90.0f);
        t.localScale = {1.0f, length * RopeLengthScale};
    }
    if (anchorMarker) anchorMarker->transform.SetPosition(a);
    if (connectedAnchorMarker) connectedAnchorMarker->transform.SetPosition(b);
}

HK_REGISTER_COMPONENT(FollowTransform);
HK_REGISTER_COMPONENT(DrawDistance);

} // namespace hk
