// Props that move by themselves: a balloon and a bird swinging from side to side, a balloon basket
// drifting away, a big wooden ball rolling along a high shelf.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Registry.h"

namespace hk {

class Rigidbody2D;

// Swings its own body along a horizontal line: x follows a cosine of `angle`, which turns at
// angularVelocity; y stays where it started. `Side` -1 is the balloon, between its start x and
// start x + 2 radius, moving right first; +1 the bird, its mirror, between start x - 2 radius and
// start x, moving left first.
template <int Side>
class HorizontalSwing : public Component {
public:
    float angularVelocity = 0.0f; // radians per second
    float radius = 0.0f;          // world units, half the swing

    static void Reflect(Fields<HorizontalSwing>& f);
    float Angle() const { return angle; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Rigidbody2D* body = nullptr;
    Vec2 center{};
    float angle = 0.0f;
};
extern template class HorizontalSwing<-1>;
extern template class HorizontalSwing<1>;
using Balloon = HorizontalSwing<-1>;
using Bird = HorizontalSwing<1>;

// Mirrors `picture` so that its art, drawn facing left, faces the way its own object travels (the
// bird on its way back). Only the picture turns: the bodies and colliders stay as they are.
class FaceTravel : public Component {
public:
    Ref<GameObject> picture;

    static void Reflect(Fields<FaceTravel>& f);

    void Start() override;
    void LateUpdate() override;

private:
    float lastX = 0.0f;
};

// Sends `body` off to the right at the start.
class BalloonBasket : public Component {
public:
    static constexpr Vec2 StartVelocity{1.5f, 0.0f}; // world units per second

    Ref<Rigidbody2D> body;

    static void Reflect(Fields<BalloonBasket>& f);

    void Start() override;
};

// Keeps its own body rolling clockwise (to the right on a floor) while it is above RollAboveY; lower
// down it rolls as the physics takes it.
class BallWoodBig : public Component {
public:
    static constexpr float RollAboveY = 2.95f;             // world y of the body
    static constexpr float RollAngularVelocity = -30.0f;  // degrees per second, clockwise

    static void Reflect(Fields<BallWoodBig>&) {}

    void Awake() override;
    void FixedUpdate() override;

private:
    Rigidbody2D* body = nullptr;
};

} // namespace hk
