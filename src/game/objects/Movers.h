// Movers: bodies that move by themselves, pushed left and right in turn or set going once at start.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"

namespace hk {

class Rigidbody2D;

// Pushes its own body left and right in turn: the same force, its sign flipping every
// `changeDirectionTime` seconds of scaled time.
class MoveLeftRight : public Component {
public:
    float moveAcceleration = 0.0f;    // units per second squared, along x
    float changeDirectionTime = 0.0f; // scaled seconds; shorter than a frame flips every frame
    int startDirection = 1;           // +1 right, -1 left

    static void Reflect(Fields<MoveLeftRight>& f);

    int MoveDirection() const { return moveDirection; }

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    Rigidbody2D* body = nullptr;
    int moveDirection = 1;
    float timer = 0.0f; // scaled seconds to the next flip
};

// Sets its own body going once at start; on a kinematic body the velocities then hold for good.
class KinematicBodyVelocity : public Component {
public:
    Vec2 velocity{};              // units per second
    float angularVelocity = 0.0f; // degrees per second, counter-clockwise

    static void Reflect(Fields<KinematicBodyVelocity>& f);

    void Start() override;

private:
    Rigidbody2D* body = nullptr;
};

} // namespace hk
