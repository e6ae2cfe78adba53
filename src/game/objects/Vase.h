// Vase: a vase held upright on its joint. Leaning back (counter-clockwise) it is pushed upright
// again; leaning forward nothing holds it but the joint, and when that breaks it falls ("Vase").
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

namespace hk {

class Joint2D;
class Rigidbody2D;

class Vase : public Component {
public:
    static constexpr float RightingTorque = 2.0f; // newton-metres per degree of positive rotation

    static void Reflect(Fields<Vase>&) {}
    bool JointBroken() const { return jointBroken; }

    void Awake() override;
    void Update() override;
    void OnJointBreak(Joint2D& joint) override;

private:
    Rigidbody2D* body = nullptr;
    bool jointBroken = false;
};

} // namespace hk
