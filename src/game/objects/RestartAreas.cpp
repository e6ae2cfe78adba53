// Restart areas and the funicular cabin that arms one.
#include "game/objects/RestartAreas.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/AudioManager.h"
#include "game/flow/GameManager.h"
#include "game/objects/Candy.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerHook.h"
#include "game/flow/Delay.h"

namespace hk {

namespace {
bool IsPlayer(const Rigidbody2D* body)
{
    const Rigidbody2D* player = PlayerBody::Body();
    return player && body == player;
}

// The rigid body on the entering collider's own object (not a parent's body it moves with).
Rigidbody2D* OwnBody(Collider2D& collider) { return collider.gameObject().GetComponent<Rigidbody2D>(); }
} // namespace

void SendLevelAutoRestarted() { GameManager::SendEvent("LevelAutoRestarted"); }

// --- RestartTimer --------------------------------------------------------------------------------

void RestartTimer::Schedule(Component&, float delaySeconds, std::function<void()> restart)
{
    Run(delaySeconds, *this, std::move(restart));
}

Task RestartTimer::Run(float delaySeconds, RestartTimer& timer, std::function<void()> restart)
{
    // The timer lives in its owner, and the sequence dies with the owner, so it is safe to read.
    const int ticket = timer.cancels;
    co_await Delay::ScaledTime(delaySeconds);
    if (ticket == timer.cancels) restart();
}

// --- The delayed areas ---------------------------------------------------------------------------

void RestartArea::OnTriggerEnter(Collider2D& other)
{
    if (Listening() && IsPlayer(other.AttachedRigidbody())) Judge(true);
}

void RestartAreaAnyBody::OnTriggerEnter(Collider2D&)
{
    if (Listening()) Judge(true);
}

void RestartAreaBody::Reflect(Fields<RestartAreaBody>& f)
{
    ReflectDelay(f);
    f.Field("body", &RestartAreaBody::body);
}

void RestartAreaBody::OnTriggerEnter(Collider2D& other)
{
    if (Listening() && body && other.AttachedRigidbody() == body) Judge(true);
}

void RestartAreaBear::Reflect(Fields<RestartAreaBear>& f)
{
    ReflectDelay(f);
    f.Field("body", &RestartAreaBear::body);
}

void RestartAreaBear::OnTriggerEnter(Collider2D& other)
{
    if (!Listening() || !body || OwnBody(other) != body) return;
    const Vec2 candy = Candy::Position();
    // Spent either way: a rival that arrives behind the player never counts later.
    Judge(Distance(PlayerBody::Position(), candy) > Distance(body->Position(), candy));
}

void RestartAreaBigCandy::Reflect(Fields<RestartAreaBigCandy>& f)
{
    ReflectDelay(f);
    f.Field("bigCandyBody", &RestartAreaBigCandy::bigCandyBody);
}

void RestartAreaBigCandy::OnTriggerEnter(Collider2D& other)
{
    if (!Listening() || !bigCandyBody || OwnBody(other) != bigCandyBody) return;
    Judge(PlayerBody::Position().x < bigCandyBody->Position().x);
}

// --- RestartAreaNoEnter --------------------------------------------------------------------------

void RestartAreaNoEnter::Reflect(Fields<RestartAreaNoEnter>& f)
{
    f.Field("noEnterTime", &RestartAreaNoEnter::noEnterTime);
    f.Method("RestartLevel", &RestartAreaNoEnter::RestartLevel);
    f.Method("Pause", &RestartAreaNoEnter::Pause);
    f.Method("Unpause", &RestartAreaNoEnter::Unpause);
}

void RestartAreaNoEnter::OnTriggerEnter(Collider2D& other)
{
    if (paused || done || isEntered || !IsActiveAndEnabled()) return;
    if (IsPlayer(other.AttachedRigidbody())) isEntered = true;
}

void RestartAreaNoEnter::Update()
{
    if (paused || done || isEntered) return;
    noEnterTimer += Time::deltaTime;
    if (noEnterTimer > noEnterTime) {
        done = true;
        RestartLevel();
    }
}

// --- Coach ---------------------------------------------------------------------------------------

void Coach::Reflect(Fields<Coach>& f)
{
    f.Field("wheelJoint1", &Coach::wheelJoint1);
    f.Field("wheelJoint2", &Coach::wheelJoint2);
    f.Field("restartArea", &Coach::restartArea);
}

void Coach::Awake()
{
    if (restartArea) restartArea->SetPause(true);
}

void Coach::OnCollisionEnter(const Collision2D& collision)
{
    const Rigidbody2D* hook = PlayerHook::HookBody();
    if (done || !IsActiveAndEnabled() || !hook || collision.rigidbody != hook) return;
    if (restartArea) restartArea->SetPause(false);
    if (wheelJoint1) wheelJoint1->SetEnabled(false);
    if (wheelJoint2) wheelJoint2->SetEnabled(false);
    AudioManager::Play("Funicular");
    done = true;
}

HK_REGISTER_COMPONENT(RestartArea);
HK_REGISTER_COMPONENT(RestartAreaAnyBody);
HK_REGISTER_COMPONENT(RestartAreaBody);
HK_REGISTER_COMPONENT(RestartAreaBear);
HK_REGISTER_COMPONENT(RestartAreaBigCandy);
HK_REGISTER_COMPONENT(RestartAreaNoEnter);
HK_REGISTER_COMPONENT(Coach);

} // namespace hk
