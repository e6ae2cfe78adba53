// Chasing fishes and the triggers that let them loose.
#include "game/objects/Chasers.h"

#include "engine/physics/Collider2D.h"
#include "game/audio/AudioManager.h"
#include "game/objects/OwnBody.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerHook.h"

namespace hk {

// --- FollowPlayer --------------------------------------------------------------------------------

void FollowPlayer::Reflect(Fields<FollowPlayer>& f)
{
    f.Field("acceleration", &FollowPlayer::acceleration);
}

void FollowPlayer::Start()
{
    body = OwnBody(*this);
    forceMagnitude = body ? body->Mass() * acceleration : 0.0f;
}

void FollowPlayer::OnEnable() { bounceSubscription = PlayerHook::BounceHitEvent.Subscribe(this, &FollowPlayer::OnBounceHit); }

void FollowPlayer::OnDisable()
{
    PlayerHook::BounceHitEvent.Unsubscribe(bounceSubscription);
    bounceSubscription = -1;
}

void FollowPlayer::FixedUpdate()
{
    if (done || !body) return;
    const Rigidbody2D* player = PlayerBody::Body();
    if (!player) return;
    // Normalized() is zero within 0.00001: a fish on the player's centre pulls nowhere.
    body->AddForce((player->Position() - body->Position()).Normalized() * forceMagnitude);
}

void FollowPlayer::OnBounceHit(Rigidbody2D* bounced)
{
    if (bounced && bounced == body) done = true;
}

// --- FollowPlayerTrigger -------------------------------------------------------------------------

void FollowPlayerTrigger::Reflect(Fields<FollowPlayerTrigger>& f)
{
    f.Field("followPlayer", &FollowPlayerTrigger::followPlayer);
    f.Field("playerBody", &FollowPlayerTrigger::playerBody);
}

void FollowPlayerTrigger::OnTriggerEnter(Collider2D& other)
{
    if (done || !IsActiveAndEnabled()) return;
    // The body of the entering collider's own object: a collider on a child of the character
    // (its eyes, its hook) is not the character.
    const Rigidbody2D* entering = other.gameObject().GetComponent<Rigidbody2D>();
    if (!entering || entering != playerBody.get()) return;
    if (followPlayer) followPlayer->SetEnabled(true);
    AudioManager::Play("Piranhas");
    done = true;
}

// --- FollowPlayerFishesTrigger -------------------------------------------------------------------

void FollowPlayerFishesTrigger::Reflect(Fields<FollowPlayerFishesTrigger>& f)
{
    f.Field("followPlayerComponents", &FollowPlayerFishesTrigger::followPlayerComponents);
}

void FollowPlayerFishesTrigger::OnTriggerEnter(Collider2D& other)
{
    if (done || !IsActiveAndEnabled()) return;
    const Rigidbody2D* entering = other.AttachedRigidbody();
    if (!entering || entering != PlayerBody::Body()) return;
    for (FollowPlayer* fish : followPlayerComponents) {
        if (fish) fish->SetEnabled(true);
    }
    AudioManager::Play("Piranhas");
    done = true;
}

HK_REGISTER_COMPONENT(FollowPlayer);
HK_REGISTER_COMPONENT(FollowPlayerTrigger);
HK_REGISTER_COMPONENT(FollowPlayerFishesTrigger);

} // namespace hk
