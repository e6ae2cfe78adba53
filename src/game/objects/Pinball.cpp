// The bumper and the flipper.
#include "game/objects/Pinball.h"

#include "engine/data/FieldChecks.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/AudioManager.h"
#include "game/player/PlayerBody.h"

namespace hk {

namespace {
// With no player body the answer is false; without that test a contact whose `rigidbody` is null
// would pass for the player.
bool IsPlayer(const Collision2D& collision)
{
    const Rigidbody2D* player = PlayerBody::Body();
    return player && collision.rigidbody == player;
}
} // namespace

// --- PinBall -------------------------------------------------------------------------------------

void PinBall::Reflect(Fields<PinBall>& f) { f.Field("impulse", &PinBall::impulse, Check::Finite); }

void PinBall::Start() { ballPosition = transform().Position(); }

// For a bumper at (0, 0), a player at (3, 4) and an impulse of 10, the direction is (0.6, 0.8) and
// the push (6, 8). Mass is not multiplied in, so a heavier player gains less speed.
void PinBall::OnCollisionEnter(const Collision2D& collision)
{
    if (!IsPlayer(collision)) return;
    // The dereference relies on IsPlayer, which is true only for a non-null body.
    Rigidbody2D& player = *collision.rigidbody;
    // A player right on the centre gets no direction, hence no push.
    player.AddForce((player.Position() - ballPosition).Normalized() * impulse, ForceMode2D::Impulse);
    AudioManager::Play("PinballBall");
}

// --- PinLeg --------------------------------------------------------------------------------------

void PinLeg::Awake() { hinge = GetComponent<HingeJoint2D>(); }

// Only the motor's switch is touched here; its speed and strength stay as the joint has them.
// Without a hinge there is no sound either.
void PinLeg::OnCollisionEnter(const Collision2D& collision)
{
    if (!hinge || !IsPlayer(collision)) return;
    hinge->SetUseMotor(true);
    AudioManager::Play("PinballTap");
}

void PinLeg::OnCollisionExit(const Collision2D& collision)
{
    if (hinge && IsPlayer(collision)) hinge->SetUseMotor(false);
}

HK_REGISTER_COMPONENT(PinBall);
HK_REGISTER_COMPONENT(PinLeg);

} // namespace hk
