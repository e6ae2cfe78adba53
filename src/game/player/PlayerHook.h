// PlayerHook: the player's hook — a small body that rests on the character, flies towards the
// pressed point, and sticks where it hits (the rope then holds the character there), bounces off
// "Bounce" surfaces (pushing what it hit), or comes home when it flew too far or the finger lifted.
//
// The hook state machine on the same object (content/fsm/hook.json, ticked once per physics step)
// drives it: this component supplies each state's entry and update action and sends the events
// that move the machine on. Gameplay effects leave through the static events; sounds, pictures and
// the rope line listen to them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"
#include "engine/physics/Collision2D.h"

#include <optional>
#include <string>

namespace hk {

class Collider2D;
class HingeJoint2D;
class PlayerRope;
class Rigidbody2D;
class StateMachine;

class PlayerHook : public Component {
public:
    // The hook's tuning, all in one place. The rope's reel speed and pull live in the character
    // prefab (the slider joint's motor on RopeStart), its speed cap on PlayerBody.
    static constexpr float ForwardFlightVelocity = 22.0f;  // world units per second, outgoing
    static constexpr float BackwardFlightVelocity = 22.0f; // world units per second, returning
    static constexpr float MinDistance = 0.5f;             // the returning hook is home nearer than this
    static constexpr float MaxDistance = 11.6666f;         // the outgoing hook turns back beyond this
    static constexpr float BounceForce = 10.0f;            // impulse (newton-seconds) on a body bounced off
    static constexpr float BounceDelay = 0.5f;             // seconds of scaled time a held finger waits after a bounce
    // A press this close to the character (squared world units) has no direction: fire straight up.
    static constexpr float DegenerateDirectionSquared = 1e-10f;
    // Below this cosine between the flight and a surface's normal (about 87 degrees off), the
    // flight runs along the surface rather than into it, and sticks at its nearest point instead.
    static constexpr float GrazingCosine = 0.05f;

    static inline PlayerHook* instance = nullptr;

    // Raised by the state actions, main thread, during the physics step's machine update or a
    // pointer event. Each starts with no subscriber.
    static inline Event<> IdleEvent;                    // the hook is home
    static inline Event<> ForwardFlightEvent;           // the hook was fired
    static inline Event<> BackFlightEvent;              // the hook starts back
    static inline Event<Rigidbody2D*> StickHitEvent;    // stuck to this body (null: scenery without one)
    static inline Event<Rigidbody2D*> BounceHitEvent;   // bounced off this body (null: none, or it is gone)

    // The hook's body; null without a hook.
    static Rigidbody2D* HookBody();
    // While stuck, the body the hook is pinned to (null for bodiless scenery); otherwise null.
    static Rigidbody2D* HookedBody();
    // The hook machine's active state ("" without a hook).
    static const std::string& State();

    // Scene references.
    Ref<Rigidbody2D> playerBody;
    Ref<Rigidbody2D> hookBody;
    Ref<Collider2D> hookCollider;         // a trigger except during forward flight
    Ref<HingeJoint2D> hookJoint;          // enabled only while stuck
    Ref<Rigidbody2D> ropeStartBody;
    Ref<Rigidbody2D> ropeFinishBody;
    Ref<PlayerRope> playerRope;

    StateMachine* fsm = nullptr; // on the same object, taken at creation

    Vec2 forwardFlightDirection{};             // unit length, or zero before the first flight
    Vec2 forwardFlightOrigin{};                // world units: where this flight left the character
    std::optional<Collision2D> hitCollision;   // nearest hit of this flight; its points are not kept
    Vec2 hitPoint{};                           // world units
    float hitDistance = 0.0f;                  // from the character's body at the moment of the hit
    float bounceTimer = 0.0f;                  // seconds of scaled time left of the bounce lock
    bool bounceFlag = false;                   // the bounce lock is set
    bool isFirstBackDirection = true;
    Vec2 previousBackDirection{};

    static void Reflect(Fields<PlayerHook>& f);

    // State actions, called by the hook state machine only.
    void Idle();
    void IdleUpdate();
    void ForwardFlight();
    void ForwardFlightUpdate();
    void StickHit();
    void StickHitUpdate() {}
    void BounceHit();
    void BackFlight();
    void BackFlightUpdate();

    void OnPointerDown();
    void OnPointerUp();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision2D& collision) override;

private:
    Vec2 PlayerPosition() const;
    void SetHookTrigger(bool trigger);
    void PlaceHook(Vec2 position, Vec2 velocity);
    // The point of this flight's straight line that a contact at `contactPoint` stands for.
    Vec2 OnFlightLine(Vec2 contactPoint, Vec2 normal) const;
    // Of the recorded contact's two bodies, the one that is not the hook's; null when the hit
    // collider has no body or no longer exists.
    Rigidbody2D* HitBody() const;
    bool MachineActive() const;
    void Send(const char* event);
};

} // namespace hk
