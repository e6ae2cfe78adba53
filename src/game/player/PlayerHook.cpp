#include "game/player/PlayerHook.h"

#include "engine/core/Time.h"
#include "engine/fsm/StateMachine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/input/LevelPointer.h"
#include "game/player/PlayerRope.h"
#include "game/player/Tag.h"

#include <algorithm>

namespace hk {

namespace {

constexpr Vec2 StraightUp{0.0f, 1.0f};

const std::string NoState;

} // namespace

void PlayerHook::Reflect(Fields<PlayerHook>& f)
{
    f.Field("playerBody", &PlayerHook::playerBody);
    f.Field("hookBody", &PlayerHook::hookBody);
    f.Field("hookCollider", &PlayerHook::hookCollider);
    f.Field("hookJoint", &PlayerHook::hookJoint);
    f.Field("ropeStartBody", &PlayerHook::ropeStartBody);
    f.Field("ropeFinishBody", &PlayerHook::ropeFinishBody);
    f.Field("playerRope", &PlayerHook::playerRope);
    f.Method("Idle", &PlayerHook::Idle);
    f.Method("IdleUpdate", &PlayerHook::IdleUpdate);
    f.Method("ForwardFlight", &PlayerHook::ForwardFlight);
    f.Method("ForwardFlightUpdate", &PlayerHook::ForwardFlightUpdate);
    f.Method("StickHit", &PlayerHook::StickHit);
    f.Method("StickHitUpdate", &PlayerHook::StickHitUpdate);
    f.Method("BounceHit", &PlayerHook::BounceHit);
    f.Method("BackFlight", &PlayerHook::BackFlight);
    f.Method("BackFlightUpdate", &PlayerHook::BackFlightUpdate);
}

Rigidbody2D* PlayerHook::HookBody() { return instance ? instance->hookBody : nullptr; }

Rigidbody2D* PlayerHook::HookedBody()
{
    if (!instance || !instance->fsm || !instance->fsm->IsState("StickHit") || !instance->hookJoint) return nullptr;
    return instance->hookJoint->ConnectedBody();
}

const std::string& PlayerHook::State() { return instance && instance->fsm ? instance->fsm->ActiveStateName() : NoState; }

void PlayerHook::Awake()
{
    instance = this;
    fsm = GetComponent<StateMachine>();
    if (fsm) {
        // Every hook trace line says where the character and the hook were as the state began.
        fsm->traceExtra = [this](nlohmann::json& fields) {
            fields["player"] = playerBody ? playerBody->Position() : Vec2{};
            fields["hook"] = hookBody ? hookBody->Position() : Vec2{};
        };
    }
}

void PlayerHook::OnEnable()
{
    LevelPointer::PointerDown.Subscribe(this, &PlayerHook::OnPointerDown);
    LevelPointer::PointerUp.Subscribe(this, &PlayerHook::OnPointerUp);
}

void PlayerHook::OnDisable()
{
    LevelPointer::PointerDown.UnsubscribeOwner(this);
    LevelPointer::PointerUp.UnsubscribeOwner(this);
}

void PlayerHook::OnDestroy()
{
    if (fsm) fsm->traceExtra = nullptr;
    if (instance == this) instance = nullptr;
}

bool PlayerHook::MachineActive() const { return fsm && fsm->IsActive(); }

void PlayerHook::Send(const char* event)
{
    if (fsm) fsm->SendEvent(event);
}

void PlayerHook::OnPointerDown()
{
    if (MachineActive()) Send("PointerDown");
}

void PlayerHook::OnPointerUp()
{
    if (!MachineActive()) return;
    bounceFlag = false;
    Send("PointerUp");
}

Vec2 PlayerHook::PlayerPosition() const { return playerBody ? playerBody->Position() : Vec2{}; }

void PlayerHook::SetHookTrigger(bool trigger)
{
    // Switching rebuilds the shape and restarts its contacts: only when it really changes.
    if (hookCollider && hookCollider->IsTrigger() != trigger) hookCollider->SetTrigger(trigger);
}

void PlayerHook::PlaceHook(Vec2 position, Vec2 velocity)
{
    if (!hookBody) return;
    hookBody->SetPosition(position);
    hookBody->SetVelocity(velocity);
}

Rigidbody2D* PlayerHook::HitBody() const
{
    if (!hitCollision || !hitCollision->OtherExists()) return nullptr;
    // The collider is alive, so ask it for its body now rather than trust a pointer from the report.
    Collider2D* hit = Collider2D::FromHandle(hitCollision->colliderHandle);
    Rigidbody2D* body = hit ? hit->AttachedRigidbody() : nullptr;
    return body == hookBody ? nullptr : body;
}

void PlayerHook::FixedUpdate()
{
    if (bounceTimer > 0.0f) bounceTimer -= Time::FixedDeltaTime;
}

Vec2 PlayerHook::OnFlightLine(Vec2 contactPoint, Vec2 normal) const
{
    Vec2 o = forwardFlightOrigin;
    Vec2 d = forwardFlightDirection;
    // Where the line crosses the surface's plane; a grazing line has none, so take the line's
    // point nearest to the contact instead.
    float across = Dot(d, normal);
    float along = std::abs(across) > GrazingCosine ? Dot(contactPoint - o, normal) / across : Dot(contactPoint - o, d);
    return o + d * std::max(0.0f, along);
}

void PlayerHook::OnCollisionEnter(const Collision2D& collision)
{
    if (!MachineActive() || !fsm->IsState("ForwardFlight") || collision.ContactCount() < 1) return;
    // Box2D's contact point can lie beside the flight (the solver has already pushed the hook
    // sideways along the surface by the time it is reported): the hook sticks where its own
    // straight line meets the surface, for a fresh press and a re-fire alike.
    const ContactPoint2D& contact = collision.GetContact(0);
    Vec2 p = OnFlightLine(contact.point, contact.normal);
    float d = Distance(PlayerPosition(), p);
    // The nearest surface of the flight wins; an equally near later one does not replace it.
    if (hitCollision && d >= hitDistance) return;
    hitCollision = collision; // a copy: the points, which live only during the report, stay behind
    hitPoint = p;
    hitDistance = d;
    PlaceHook(p, {});
}

void PlayerHook::Idle()
{
    isFirstBackDirection = true;
    previousBackDirection = {};
    SetHookTrigger(true);
    PlaceHook(PlayerPosition(), {});
    if (LevelPointer::IsPressed && (!bounceFlag || bounceTimer <= 0.0f)) {
        bounceFlag = false;
        Send("PointerPressed");
    }
    // Raised after the re-fire above, so listeners see a flight already under way.
    IdleEvent.Raise();
}

void PlayerHook::IdleUpdate()
{
    PlaceHook(PlayerPosition(), {});
    if (LevelPointer::IsPressed && bounceFlag && bounceTimer <= 0.0f) {
        bounceFlag = false;
        Send("PointerPressed");
    }
}

void PlayerHook::ForwardFlight()
{
    Vec2 from = PlayerPosition();
    PlaceHook(from, {});
    SetHookTrigger(false);
    forwardFlightOrigin = from;
    forwardFlightDirection = (LevelPointer::PressPosition - from).Normalized();
    if (forwardFlightDirection.LengthSquared() < DegenerateDirectionSquared) forwardFlightDirection = StraightUp;
    if (hookBody) hookBody->SetVelocity(forwardFlightDirection * ForwardFlightVelocity);
    ForwardFlightEvent.Raise();
}

void PlayerHook::ForwardFlightUpdate()
{
    if (!hookBody) return;
    Vec2 from = PlayerPosition();
    Vec2 v = hookBody->Position() - from;
    // Too far comes first, even with a hit recorded: a hit beyond the reach does not count.
    if (v.Length() > MaxDistance) {
        PlaceHook(from + v.Normalized() * MaxDistance, {});
        Send("MaxLengthReached");
        return;
    }
    if (!hitCollision) {
        // Renewed every step so the hook keeps a straight line at constant speed.
        hookBody->SetVelocity(forwardFlightDirection * ForwardFlightVelocity);
        return;
    }
    SetHookTrigger(true);
    PlaceHook(hitPoint, {});
    bool bounce = !hitCollision->OtherExists() || Tag::IsBounce(hitCollision->gameObject);
    Send(bounce ? "BounceHit" : "StickHit");
}

void PlayerHook::StickHit()
{
    SetHookTrigger(true);
    Rigidbody2D* hitBody = HitBody();
    if (hookJoint) {
        hookJoint->SetConnectedBody(hitBody);
        hookJoint->SetEnabled(true);
    }
    if (playerRope) playerRope->EnableRope(hitPoint, hitBody);
    StickHitEvent.Raise(hitBody);
}

void PlayerHook::BounceHit()
{
    Rigidbody2D* hitBody = HitBody();
    if (hitBody) {
        Vec2 n = (hitPoint - PlayerPosition()).Normalized();
        hitBody->AddForceAtPosition(n * BounceForce, hitPoint, ForceMode2D::Impulse);
    }
    SetHookTrigger(true);
    bounceFlag = true;
    bounceTimer = BounceDelay;
    BounceHitEvent.Raise(hitBody);
}

void PlayerHook::BackFlight()
{
    if (playerRope) playerRope->DisableRope();
    SetHookTrigger(true);
    // Forgetting the hit here is what keeps the next flight from stopping at the old hit point.
    hitCollision.reset();
    if (hookJoint) {
        // Switched off before it is disconnected, so it is not made again against the world.
        hookJoint->SetEnabled(false);
        hookJoint->SetConnectedBody(nullptr);
    }
    if (ropeFinishBody) ropeFinishBody->SetAngularDrag(0.0f);
    if (ropeStartBody) ropeStartBody->SetAngularVelocity(0.0f);
    BackFlightEvent.Raise();
}

void PlayerHook::BackFlightUpdate()
{
    if (!hookBody) return;
    Vec2 v = PlayerPosition() - hookBody->Position();
    if (v.Length() < MinDistance) {
        Send("PlayerReached");
        return;
    }
    Vec2 u = v.Normalized();
    if (isFirstBackDirection) {
        isFirstBackDirection = false;
    } else if (Dot(u, previousBackDirection) < 0.0f) {
        // The hook passed the character between two steps.
        Send("PlayerReached");
        return;
    }
    previousBackDirection = u;
    hookBody->SetVelocity(u * BackwardFlightVelocity);
}

HK_REGISTER_COMPONENT(PlayerHook);

} // namespace hk
