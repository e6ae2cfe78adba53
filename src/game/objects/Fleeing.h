// Fleeing creatures: once alarmed, a creature runs off in a fixed direction and hops over what it
// stands on. Two alarms switch up to three creatures on: a watched body that starts moving, or
// anything entering an area.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"

#include <array>
#include <memory>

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

// Up to three creatures, each of which may be left empty; a creature destroyed meanwhile (fallen off
// the field) is skipped.
class Alarmed {
public:
    void Watch(std::array<RunFromPlayer*, 3> creatures);
    // Sets `run` on every creature still there.
    void Alarm() const;

private:
    std::array<RunFromPlayer*, 3> runners{};
    std::array<std::shared_ptr<bool>, 3> alive{};
};

// Alarms its creatures once its own body moves faster than `moveVelocity`.
class RunFromPlayerOnMove : public Component {
public:
    RunFromPlayer* runFromPlayer1 = nullptr;
    RunFromPlayer* runFromPlayer2 = nullptr;
    RunFromPlayer* runFromPlayer3 = nullptr;
    float moveVelocity = 0.0f; // units per second

    static void Reflect(Fields<RunFromPlayerOnMove>& f);
    bool Done() const { return done; }

    void Awake() override;
    void Update() override;

private:
    bool done = false;
    Rigidbody2D* body = nullptr;
    Alarmed creatures;
};

// Alarms its creatures, silently, when anything first enters its trigger.
class RunFromPlayerTrigger : public Component {
public:
    RunFromPlayer* runFromPlayer1 = nullptr;
    RunFromPlayer* runFromPlayer2 = nullptr;
    RunFromPlayer* runFromPlayer3 = nullptr;

    static void Reflect(Fields<RunFromPlayerTrigger>& f);
    bool Done() const { return done; }

    void Awake() override;
    void OnTriggerEnter(Collider2D& other) override;

private:
    bool done = false;
    Alarmed creatures;
};

} // namespace hk
