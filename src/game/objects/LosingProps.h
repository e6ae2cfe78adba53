// Props that lose the level by themselves ("LevelAutoRestarted"): a football the player ran past,
// a car that drove off without the player, a pumpkin press that closed on the player. Each loses
// at most once per level. PlayerCarCrush only notes a crush; nothing follows from it yet.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

#include <vector>

namespace hk {

class Collider2D;
class SliderJoint2D;
struct Collision2D;

// Lost once the player is more than PassedBy units to the right of the ball.
class Football : public Component {
public:
    static constexpr float PassedBy = 2.0f; // world units

    static void Reflect(Fields<Football>&) {}
    bool Done() const { return done; }

    void Update() override;

private:
    bool done = false;
};

// Lost once the car is past DrivenOffX while the player is still short of PlayerLeftBehindX.
class Car : public Component {
public:
    static constexpr float DrivenOffX = 7.0f;          // world x of the car
    static constexpr float PlayerLeftBehindX = 4.5f;   // world x of the player

    static void Reflect(Fields<Car>&) {}
    bool Done() const { return done; }

    void Update() override;

private:
    bool done = false;
};

// Two halves on slider joints whose motors reverse every `changeDirectionTime`: open first, then
// pressing and opening in turn. The joints are made with the press open and measure how far each
// half has closed; lost when, while pressing, the first two have closed more than
// ClosedTranslation together. Something wedged between the halves keeps the level alive.
class HugePumpkin : public Component {
public:
    static constexpr float ClosedTranslation = 0.3f; // world units, sum of the first two joints

    float changeDirectionTime = 0.0f; // seconds of scaled time per phase
    std::vector<Ref<SliderJoint2D>> slideJoints; // the halves may be destroyed by anything

    static void Reflect(Fields<HugePumpkin>& f);
    bool Pressing() const { return pressing; }
    bool Done() const { return done; }

    void Update() override;

private:
    float timer = 0.0f;
    bool pressing = false;
    bool done = false;
};

// Notes the step in which contacts with both of its colliders hold at once (the player squeezed
// between the car and its container). Nothing reads it: what a crush causes is not decided.
class PlayerCarCrush : public Component {
public:
    Ref<Collider2D> containerCollider;
    Ref<Collider2D> carCollider;

    static void Reflect(Fields<PlayerCarCrush>& f);
    bool Done() const { return done; }

    void FixedUpdate() override;
    void OnCollisionStay(const Collision2D& collision) override;

private:
    bool containerContact = false; // in the current step
    bool carContact = false;
    bool done = false;
};

} // namespace hk
