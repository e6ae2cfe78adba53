// Pinball: a bumper that kicks the player away from its centre and a flipper whose motor runs
// while the player lies on it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"

namespace hk {

class HingeJoint2D;
struct Collision2D;

// Each new touch of the player gets an impulse straight away from where the bumper stood at start.
class PinBall : public Component {
public:
    float impulse = 0.0f; // newton-seconds

    static void Reflect(Fields<PinBall>& f);

    void Start() override;
    void OnCollisionEnter(const Collision2D& collision) override;

private:
    Vec2 ballPosition{}; // world units, taken at start
};

// The flipper's own hinge motor is on while the player touches it and off once it leaves.
class PinLeg : public Component {
public:
    static void Reflect(Fields<PinLeg>&) {}

    void Awake() override;
    void OnCollisionEnter(const Collision2D& collision) override;
    void OnCollisionExit(const Collision2D& collision) override;

private:
    HingeJoint2D* hinge = nullptr;
};

} // namespace hk
