// Movers: the left-right pusher and the start-up velocity of kinematic bodies.
#include "game/objects/Movers.h"

#include "engine/core/Time.h"
#include "engine/data/FieldChecks.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/objects/OwnBody.h"

namespace hk {

// --- MoveLeftRight -------------------------------------------------------------------------------

void MoveLeftRight::Reflect(Fields<MoveLeftRight>& f)
{
    f.Field("moveAcceleration", &MoveLeftRight::moveAcceleration);
    f.Field("changeDirectionTime", &MoveLeftRight::changeDirectionTime).Min(0);
    // A flip only negates the direction, so a 0 here would stay 0 and the body would never be
    // pushed.
    f.Field("startDirection", &MoveLeftRight::startDirection, Check::OneOf({-1, 1}));
}

void MoveLeftRight::Start()
{
    body = OwnBody(*this);
    moveDirection = startDirection;
    timer = changeDirectionTime;
}

void MoveLeftRight::FixedUpdate()
{
    if (!body) return;
    // Mass is multiplied in so that heavy and light bodies accelerate alike: mass 2, acceleration
    // 3 and direction -1 give a force of -6 along x.
    body->AddForce({body->Mass() * moveAcceleration * static_cast<float>(moveDirection), 0.0f});
}

void MoveLeftRight::Update()
{
    timer -= Time::deltaTime;
    // With a time of 1 and frames of 0.3 the timer runs 0.7, 0.4, 0.1, -0.2, so the flip comes in
    // the fourth frame. A timer at exactly 0 waits one more frame, and a frame with no scaled time
    // never flips.
    if (timer >= 0.0f) return;
    // The overshoot is dropped: each phase lasts the full time from the frame it starts in.
    moveDirection = -moveDirection;
    timer = changeDirectionTime;
}

// --- KinematicBodyVelocity -----------------------------------------------------------------------

void KinematicBodyVelocity::Reflect(Fields<KinematicBodyVelocity>& f)
{
    f.Field("velocity", &KinematicBodyVelocity::velocity);
    f.Field("angularVelocity", &KinematicBodyVelocity::angularVelocity);
}

// Both velocities are given here once and not renewed, so on a body that forces act on they are
// only a starting push.
void KinematicBodyVelocity::Start()
{
    body = OwnBody(*this);
    if (!body) return;
    body->SetVelocity(velocity);
    body->SetAngularVelocity(angularVelocity);
}

HK_REGISTER_COMPONENT(MoveLeftRight);
HK_REGISTER_COMPONENT(KinematicBodyVelocity);

} // namespace hk
