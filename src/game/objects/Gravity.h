// GravityOverride: while enabled, the whole physics world falls another way.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"

namespace hk {

class GravityOverride : public Component {
public:
    // Every level's gravity, world units per second squared. Switching any override off brings it
    // back, even while another override is still on: the last switch wins.
    static constexpr Vec2 NormalGravity{0.0f, -10.0f};

    Vec2 gravity = NormalGravity; // units per second squared

    static void Reflect(Fields<GravityOverride>& f);

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace hk
