// Attachments: position copies and the rope drawn along a distance joint.
#include "game/objects/Attachments.h"

#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

namespace hk {

namespace {
// An object watched through one of its components; one without components (a bare group) cannot
// be watched and counts as there while not marked destroyed.
bool Present(const WatchedObject& w) { return w.alive ? w.Exists() : w.object && !w.object->IsDestroyed(); }
} // namespace

// --- FollowTransform -----------------------------------------------------------------------------

void FollowTransform::Reflect(Fields<FollowTransform>& f) { f.Field("target", &FollowTransform::target); }

void FollowTransform::Start() { followed = WatchedObject::Of(target); }

void FollowTransform::LateUpdate()
{
    if (!Present(followed)) return;
    transform().SetPosition(followed.object->transform.Position());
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
    rope = WatchedObject::Of(ropeSprite);
    anchorEnd = WatchedObject::Of(anchorMarker);
    connectedEnd = WatchedObject::Of(connectedAnchorMarker);
    if (!distanceJoint) return;
    jointAlive = distanceJoint->TaskOwnerToken();
    jointObject = &distanceJoint->gameObject();
    if (Rigidbody2D* connected = distanceJoint->ConnectedBody()) connectedObject = WatchedObject::Of(&connected->gameObject());
}

void DrawDistance::LateUpdate()
{
    if (!jointAlive || !*jointAlive) return;
    const Vec2 a = jointObject->transform.TransformPoint(distanceJoint->Anchor());
    // A connected body that is gone leaves the joint holding to the world at the raw anchor.
    const bool connected = Present(connectedObject) && distanceJoint->ConnectedBody();
    const Vec2 b = connected ? connectedObject.object->transform.TransformPoint(distanceJoint->ConnectedAnchor())
                             : distanceJoint->ConnectedAnchor();
    if (Present(rope)) {
        Transform& t = rope.object->transform;
        const Vec2 along = b - a;
        const float length = along.Length();
        t.SetPosition(a);
        // Up along the rope; a rope of no length keeps the turn it had.
        if (length > 0.0f) t.SetRotation(std::atan2(along.y, along.x) * Rad2Deg - 90.0f);
        t.localScale = {1.0f, length * RopeLengthScale};
    }
    if (Present(anchorEnd)) anchorEnd.object->transform.SetPosition(a);
    if (Present(connectedEnd)) connectedEnd.object->transform.SetPosition(b);
}

HK_REGISTER_COMPONENT(FollowTransform);
HK_REGISTER_COMPONENT(DrawDistance);

} // namespace hk
