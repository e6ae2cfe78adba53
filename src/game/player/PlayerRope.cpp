#include "game/player/PlayerRope.h"

#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

namespace hk {

namespace {

// The body on an object, or null (a placement without physics).
Rigidbody2D* BodyOf(GameObject* object) { return object ? object->GetComponent<Rigidbody2D>() : nullptr; }

Vec2 PositionOf(GameObject* object)
{
    if (Rigidbody2D* body = BodyOf(object)) return body->Position();
    return object ? object->transform.Position() : Vec2{};
}

// Puts a body (or a bare placement) at a pose at once. A joint is made from its object's placement,
// which otherwise follows the body only after the next physics step: a joint switched on right
// after a body was moved would be made where the body stood before.
void Place(GameObject* object, Vec2 position, float degrees)
{
    if (!object) return;
    if (Rigidbody2D* body = BodyOf(object)) {
        body->SetRotation(degrees);
        body->SetPosition(position);
    }
    object->transform.SetPosition(position);
    object->transform.SetRotation(degrees);
}

} // namespace

void PlayerRope::Reflect(Fields<PlayerRope>& f)
{
    f.Field("ropeStart", &PlayerRope::ropeStart);
    f.Field("player", &PlayerRope::player);
    f.Field("ropeFinish", &PlayerRope::ropeFinish);
    f.Field("ropeFinishBody", &PlayerRope::ropeFinishBody);
    f.Field("ropeFinishJoint", &PlayerRope::ropeFinishJoint);
    f.Field("ropeJoint", &PlayerRope::ropeJoint);
}

void PlayerRope::EnableRope(Vec2 hitPoint, Rigidbody2D* hitBody)
{
    if (ropeFinishBody) {
        ropeFinishBody->SetVelocity({});
        ropeFinishBody->SetAngularVelocity(0.0f);
    }
    Place(ropeFinishBody ? &ropeFinishBody->gameObject() : ropeFinish.get(), hitPoint, 0.0f);

    // A slider rope slides along the rope start's x axis: turn it towards the anchor first.
    Vec2 along = hitPoint - PositionOf(player);
    Place(ropeStart, PositionOf(ropeStart), std::atan2(along.y, along.x) * Rad2Deg);

    // Connected while switched off, so each joint is made once, where the bodies now stand.
    if (ropeFinishJoint) ropeFinishJoint->SetConnectedBody(hitBody);
    if (ropeJoint) ropeJoint->SetConnectedBody(ropeFinishBody);
    if (ropeFinishJoint) ropeFinishJoint->SetEnabled(true);
    if (ropeJoint) ropeJoint->SetEnabled(true);
}

void PlayerRope::DisableRope()
{
    if (ropeJoint) {
        ropeJoint->SetEnabled(false);
        ropeJoint->SetConnectedBody(nullptr);
    }
    if (ropeFinishJoint) {
        ropeFinishJoint->SetEnabled(false);
        ropeFinishJoint->SetConnectedBody(nullptr);
    }
    if (ropeFinishBody) {
        ropeFinishBody->SetVelocity({});
        ropeFinishBody->SetAngularVelocity(0.0f);
    }
}

HK_REGISTER_COMPONENT(PlayerRope);

} // namespace hk
