// The candy and the Halloween candies: the win condition of every level.
#include "game/objects/Candy.h"

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioManager.h"
#include "game/flow/GameManager.h"
#include "game/input/LevelPointer.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerHook.h"

namespace hk {

namespace {
bool IsPlayer(const Rigidbody2D* body)
{
    const Rigidbody2D* player = PlayerBody::Body();
    return player && body == player;
}
} // namespace

// --- Candy ---------------------------------------------------------------------------------------

Rigidbody2D* Candy::Body() { return instance ? instance->body : nullptr; }

Vec2 Candy::Position()
{
    Rigidbody2D* b = Body();
    return b ? b->Position() : Vec2{};
}

Transform* Candy::Placement() { return instance ? &instance->transform() : nullptr; }

void Candy::Awake()
{
    instance = this;
    body = GetComponent<Rigidbody2D>();
}

void Candy::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

void Candy::OnCollisionEnter(const Collision2D& collision) { OnTouched(collision.rigidbody); }

void Candy::OnTriggerEnter(Collider2D& other) { OnTouched(other.AttachedRigidbody()); }

void Candy::OnTouched(const Rigidbody2D* other)
{
    if (!IsActiveAndEnabled() || !IsPlayer(other)) return;
    AudioManager::Play("Nyam");
    GameManager::SendEvent("LevelPassed");
}

// --- HalloweenCandies ----------------------------------------------------------------------------

void HalloweenCandies::OnHalloweenCandyEaten()
{
    const int before = candyNumber--;
    if (before != 1) {
        AudioManager::Play("NyamHalloween");
        return;
    }
    AudioManager::Play("Nyam");
    GameManager::SendEvent("LevelPassed");
}

// --- HalloweenCandy ------------------------------------------------------------------------------

void HalloweenCandy::Start()
{
    Transform* parent = transform().Parent();
    halloweenCandies = parent ? parent->gameObject.GetComponent<HalloweenCandies>() : nullptr;
    candyBody = GetComponent<Rigidbody2D>();
}

void HalloweenCandy::OnCollisionEnter(const Collision2D& collision) { OnTouched(collision.rigidbody); }

void HalloweenCandy::OnTriggerEnter(Collider2D& other) { OnTouched(other.AttachedRigidbody()); }

void HalloweenCandy::OnTouched(const Rigidbody2D* other)
{
    if (eaten || !IsActiveAndEnabled() || !IsPlayer(other)) return;
    // A held hook would keep pulling the player towards a candy that is no longer there.
    if (candyBody && PlayerHook::HookedBody() == candyBody) LevelPointer::Reset();
    // Out of play at once: its colliders are switched off rather than shrunk with the picture,
    // which would end as circles of radius 0 that Box2D cannot hold.
    std::vector<Collider2D*> colliders;
    gameObject().GetComponentsInChildren(colliders, true);
    for (Collider2D* c : colliders) c->SetEnabled(false);
    Tweens::Scale(*this, {0.0f, 0.0f}, eatTime).OnComplete([this] {
        World::Destroy(&gameObject());
        if (halloweenCandies) halloweenCandies->OnHalloweenCandyEaten();
    });
    eaten = true;
}

HK_REGISTER_COMPONENT(Candy);
HK_REGISTER_COMPONENT(HalloweenCandies);
HK_REGISTER_COMPONENT(HalloweenCandy);

} // namespace hk
