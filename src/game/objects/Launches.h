// Launches: props set moving once. A cannon ball that takes the level camera along while it waits
// and hands it to the candy once fired; a wooden case that jumps up and to the left when the
// player bumps it on the left side of the level; a tyre that rolls off by itself at start.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Registry.h"

namespace hk {

class Rigidbody2D;
struct Collision2D;

// The level camera looks at the cannon until its ball flies, then at the candy.
class CannonBall : public Component {
public:
    static constexpr float FiredSpeed = 1.0f; // units per second: faster than this, the ball flies

    Ref<Rigidbody2D> body; // the ball

    static void Reflect(Fields<CannonBall>& f);
    bool Done() const { return done; }

    // The level camera's targets become this object alone.
    void Start() override;
    void Update() override;

private:
    bool done = false;
};

// Jumps once, at the first touch of the player while the case stands left of ArmedBelowX.
class CaseWood : public Component {
public:
    static constexpr float ArmedBelowX = 0.4f;     // world x of the case's body
    static constexpr Vec2 JumpVelocity{-7.0f, 7.0f}; // units per second the impulse gives the case

    static void Reflect(Fields<CaseWood>&) {}
    bool Done() const { return done; }

    // Takes its own body and the body of the object named "PlayerBody".
    void Start() override;
    void OnCollisionEnter(const Collision2D& collision) override;

private:
    Rigidbody2D* body = nullptr; // its own
    Ref<Rigidbody2D> playerBody;
    bool done = false;
};

// Rolls `body` off to the right at start.
class Tire : public Component {
public:
    static constexpr Vec2 StartVelocity{0.5f, 0.0f};     // units per second
    static constexpr float StartAngularVelocity = -50.0f; // degrees per second: clockwise, rolling right

    Ref<Rigidbody2D> body;

    static void Reflect(Fields<Tire>& f);
    void Start() override;
};

} // namespace hk
