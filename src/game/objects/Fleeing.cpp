// Fleeing creatures and the two alarms that set them running.
#include "game/objects/Fleeing.h"

#include "engine/physics/Collision2D.h"
#include "game/audio/AudioManager.h"
#include "game/objects/OwnBody.h"

namespace hk {

// --- RunFromPlayer -------------------------------------------------------------------------------

void RunFromPlayer::Reflect(Fields<RunFromPlayer>& f)
{
    f.Field("run", &RunFromPlayer::run);
    f.Field("direction", &RunFromPlayer::direction);
    f.Field("runAcceleration", &RunFromPlayer::runAcceleration);
    f.Field("jumpVelocity", &RunFromPlayer::jumpVelocity);
}

void RunFromPlayer::Start()
{
    body = OwnBody(*this);
    directionNormalized = direction.Normalized();
}

void RunFromPlayer::FixedUpdate()
{
    if (!run || !body) return;
    body->AddForce(directionNormalized * (body->Mass() * runAcceleration));
}

void RunFromPlayer::OnCollisionStay(const Collision2D& collision)
{
    if (!run || !body || collision.ContactCount() == 0) return;
    // Only what the creature stands on throws it up: walls beside it and lids above it do not.
    if (body->Position().y - collision.GetContact(0).point.y <= GroundBelow) return;
    body->SetVelocity({body->Velocity().x, jumpVelocity});
}

// --- The alarms ----------------------------------------------------------------------------------

void Alarm(const std::array<Ref<RunFromPlayer>, 3>& creatures)
{
    for (RunFromPlayer* creature : creatures) {
        if (creature) creature->run = true;
    }
}

// --- RunFromPlayerOnMove -------------------------------------------------------------------------

void RunFromPlayerOnMove::Reflect(Fields<RunFromPlayerOnMove>& f)
{
    f.Field("runFromPlayer1", &RunFromPlayerOnMove::runFromPlayer1);
    f.Field("runFromPlayer2", &RunFromPlayerOnMove::runFromPlayer2);
    f.Field("runFromPlayer3", &RunFromPlayerOnMove::runFromPlayer3);
    f.Field("moveVelocity", &RunFromPlayerOnMove::moveVelocity).Min(0);
}

void RunFromPlayerOnMove::Awake() { body = OwnBody(*this); }

void RunFromPlayerOnMove::Update()
{
    if (done || !body) return;
    if (body->Velocity().Length() <= moveVelocity) return;
    AudioManager::Play("Bridge");
    Alarm({runFromPlayer1, runFromPlayer2, runFromPlayer3});
    done = true;
}

// --- RunFromPlayerTrigger ------------------------------------------------------------------------

void RunFromPlayerTrigger::Reflect(Fields<RunFromPlayerTrigger>& f)
{
    f.Field("runFromPlayer1", &RunFromPlayerTrigger::runFromPlayer1);
    f.Field("runFromPlayer2", &RunFromPlayerTrigger::runFromPlayer2);
    f.Field("runFromPlayer3", &RunFromPlayerTrigger::runFromPlayer3);
}

void RunFromPlayerTrigger::OnTriggerEnter(Collider2D&)
{
    if (done || !IsActiveAndEnabled()) return;
    Alarm({runFromPlayer1, runFromPlayer2, runFromPlayer3});
    done = true;
}

HK_REGISTER_COMPONENT(RunFromPlayer);
HK_REGISTER_COMPONENT(RunFromPlayerOnMove);
HK_REGISTER_COMPONENT(RunFromPlayerTrigger);

} // namespace hk
