// Fans: the start-up hum and the throw of the player and the candy.
#include "game/objects/Fans.h"

#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/AudioManager.h"
#include "game/objects/Candy.h"
#include "game/player/PlayerBody.h"

namespace hk {

void Fans::Reflect(Fields<Fans>& f) { f.Field("jumpVelocity", &Fans::jumpVelocity); }

void Fans::Start()
{
    if (gameObject().name == HummingName) AudioManager::Play("Fans");
}

void Fans::OnCollisionEnter(const Collision2D& collision)
{
    if (!IsActiveAndEnabled()) return;
    Rigidbody2D* other = collision.rigidbody;
    if (!other || (other != PlayerBody::Body() && other != Candy::Body())) return;
    other->SetVelocity({other->Velocity().x, jumpVelocity});
    AudioManager::Play("Fans");
}

HK_REGISTER_COMPONENT(Fans);

} // namespace hk
