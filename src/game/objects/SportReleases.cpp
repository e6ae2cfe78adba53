// Goal, basket, skittles and billiard pockets: what opens the way to the candy in sport levels.
#include "game/objects/SportReleases.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Project.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioManager.h"
#include "game/objects/Candy.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerHook.h"
#include "game/flow/Delay.h"

#include <algorithm>

namespace hk {

void ReleaseBlock(GameObject* block)
{
    if (!block) return;
    static const int playerBlock = Project::LayerIndex("PlayerBlock");
    if (playerBlock < 0) {
        Log::Error("ReleaseBlock: the project has no layer \"PlayerBlock\"");
        return;
    }
    block->SetLayer(playerBlock);
}

// --- Goal ----------------------------------------------------------------------------------------

void Goal::Reflect(Fields<Goal>& f)
{
    f.Field("candyBlock", &Goal::candyBlock);
    f.Field("ballBody", &Goal::ballBody);
}

void Goal::OnTriggerEnter(Collider2D& other)
{
    if (goal || !IsActiveAndEnabled()) return;
    const Rigidbody2D* entering = other.gameObject().GetComponent<Rigidbody2D>();
    if (!entering || entering != ballBody) return;
    ReleaseBlock(candyBlock);
    AudioManager::Play("Applause");
    goal = true;
}

// --- Basketball ----------------------------------------------------------------------------------

namespace {
Task WinAfterDelay(Basketball& basket)
{
    co_await Delay::ScaledTime(Basketball::WinDelaySeconds);
    basket.Win();
}
} // namespace

void Basketball::Reflect(Fields<Basketball>& f)
{
    f.Field("blockObject", &Basketball::blockObject);
    f.Method("Win", &Basketball::Win);
}

void Basketball::Win()
{
    ReleaseBlock(blockObject);
    AudioManager::Play("BasketLose");
}

void Basketball::OnTriggerEnter(Collider2D&)
{
    if (done || !IsActiveAndEnabled()) return;
    WinAfterDelay(*this);
    AudioManager::Play("BasketballInto");
    done = true;
}

// --- Bowling -------------------------------------------------------------------------------------

void Bowling::Reflect(Fields<Bowling>& f)
{
    f.Field("candyBlock", &Bowling::candyBlock);
    f.Field("skittleTransforms", &Bowling::skittleTransforms);
    f.Field("strikeLevel", &Bowling::strikeLevel);
}

void Bowling::Start()
{
    skittles.clear();
    for (GameObject* s : skittleTransforms) skittles.push_back(WatchedObject::Of(s));
}

bool Bowling::IsStrike() const
{
    return std::all_of(skittles.begin(), skittles.end(), [this](const WatchedObject& s) {
        if (!s.object) return true;
        // A skittle without components has no token to watch, and nothing of the level destroys it.
        const bool exists = s.alive ? s.Exists() : !s.object->IsDestroyed();
        return !exists || s.object->transform.Position().y <= strikeLevel;
    });
}

void Bowling::Update()
{
    if (!IsStrike()) return;
    ReleaseBlock(candyBlock);
    AudioManager::Play("Bowling");
    // Gone with its object, the test cannot run twice.
    World::Destroy(&gameObject());
}

// --- BilliardPocket ------------------------------------------------------------------------------

namespace {
// Objects shrinking into a pocket now: a ball that rolls on over a second pocket (or back into
// the first) during its shrink counts once.
std::vector<GameObject*> swallowing;

// The character never disappears into a pocket: its body, or its hook flying over the table.
bool IsCharacter(const Rigidbody2D* body)
{
    return body && (body == PlayerBody::Body() || body == PlayerHook::HookBody());
}
} // namespace

void BilliardPocket::Start()
{
    ballNumber = BallsToPocket;
    swallowing.clear();
    candy = Candy::Instance();
    candyObject = candy ? &candy->gameObject() : nullptr;
}

void BilliardPocket::OnTriggerEnter(Collider2D& other)
{
    if (!IsActiveAndEnabled()) return;
    GameObject& ball = other.gameObject();
    Rigidbody2D* body = other.AttachedRigidbody();
    if (ball.IsDestroyed() || IsCharacter(body) || (body && body == Candy::Body())) return;
    if (std::find(swallowing.begin(), swallowing.end(), &ball) != swallowing.end()) return;
    AudioManager::Play("BilliardGoal");
    if (body) {
        // It rolls on slowly towards the pocket's middle while it shrinks.
        const Vec2 v = body->Velocity();
        const float speed = v.Length();
        body->SetVelocity(speed > AtRestSpeed ? v * (RollSpeed / speed) : Vec2{});
    }
    Swallow(ball);
}

void BilliardPocket::Swallow(GameObject& ball)
{
    swallowing.push_back(&ball);
    WatchedObject watched = WatchedObject::Of(&ball);
    GameObject* ballPointer = &ball;
    Tweens::Value(this, ball.transform.localScale, Vec2{0.0f, 0.0f}, SwallowSeconds, [watched](Vec2 s) {
        if (watched.Exists()) watched.object->transform.localScale = s;
    }).OnComplete([this, watched, ballPointer] {
        std::erase(swallowing, ballPointer);
        if (watched.Exists()) World::Destroy(watched.object);
        OnSwallowed();
    });
}

void BilliardPocket::OnSwallowed()
{
    if (--ballNumber > 0) return;
    AudioManager::Play("Fans");
    WatchedObject watched = WatchedObject::Of(candyObject);
    if (!candy || !watched.Exists()) return;
    candy->SetEnabled(false);
    candyObject->transform.localScale = {0.0f, 0.0f};
    if (candy->body)
        candy->body->SetPosition({0.0f, 0.0f});
    else
        candyObject->transform.SetPosition({0.0f, 0.0f});
    Candy* grown = candy;
    Tweens::Value(this, Vec2{0.0f, 0.0f}, Vec2{1.0f, 1.0f}, GrowSeconds, [watched](Vec2 s) {
        if (watched.Exists()) watched.object->transform.localScale = s;
    }).OnComplete([watched, grown] {
        // Enabled again only now: a candy still growing cannot be eaten.
        if (watched.Exists()) grown->SetEnabled(true);
    });
}

HK_REGISTER_COMPONENT(Goal);
HK_REGISTER_COMPONENT(Basketball);
HK_REGISTER_COMPONENT(Bowling);
HK_REGISTER_COMPONENT(BilliardPocket);

} // namespace hk
