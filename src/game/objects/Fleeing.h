// Fleeing creatures: once alarmed, a creature runs off in a fixed direction and hops over what it
// stands on. Two alarms switch up to three creatures on: a watched body that starts moving, or
// anything entering an area.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Registry.h"

#include <array>

namespace hk {

class Rigidbody2D;

class RunFromPlayer : public Component {
public:
    // A contact point more than this far below the body's origin is ground to hop off (units).
    static constexpr float GroundBelow = 0.25f;

    bool run = false;             // switched on by the alarms below
    Vec2 direction{};             // any length; zero runs nowhere (but still hops)
    float runAcceleration = 0.0f; // units per second squared
    float jumpVelocity = 0.0f;    // units per second, upwards

    static void Reflect(Fields<RunFromPlayer>& f);

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionStay(const Collision2D& collision) override;

private:
    Rigidbody2D* body = nullptr;
    Vec2 directionNormalized{};
};

// Sets `run` on each of up to three creatures that is named and still there: a reference may be
// left empty, and a creature may have been destroyed meanwhile (fallen off the field).
void Alarm(const std::array<Ref<RunFromPlayer>, 3>& creatures);

// Alarms its creatures once its own body moves faster than `moveVelocity`.
class RunFromPlayerOnMove : public Component {
public:
    Ref<RunFromPlayer> runFromPlayer1;
    Ref<RunFromPlayer> runFromPlayer2;
    Ref<RunFromPlayer> runFromPlayer3;
    float moveVelocity = 0.0f; // units per second

    static void Reflect(Fields<RunFromPlayerOnMove>& f);
    bool Done() const { return done; }

    void Awake() override;
    void Update() override;

private:
    bool done = false;
    Rigidbody2D* body = nullptr;
};

// Alarms its creatures, silently, when anything first enters its trigger.
class RunFromPlayerTrigger : public Component {
public:
    Ref<RunFromPlayer> runFromPlayer1;
    Ref<RunFromPlayer> runFromPlayer2;
    Ref<RunFromPlayer> runFromPlayer3;

    static void Reflect(Fields<RunFromPlayerTrigger>& f);
    bool Done() const { return done; }

    void OnTriggerEnter(Collider2D& other) override;

private:
    bool done = false;
};

} // namespace hk
