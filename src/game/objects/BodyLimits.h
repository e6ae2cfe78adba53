// LimitAngularVelocity: caps how fast its own body spins, every physics step.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

namespace hk {

class Rigidbody2D;

class LimitAngularVelocity : public Component {
public:
    float maxAngularVelocity = 0.0f; // degrees per second, either way

    static void Reflect(Fields<LimitAngularVelocity>& f);

    void Start() override;
    void FixedUpdate() override;

private:
    Rigidbody2D* body = nullptr;
};

} // namespace hk
