// Sweepers: brooms on motorised slider joints that sweep back and forth along a fixed stretch.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

namespace hk {

class SliderJoint2D;

// Drives its own slider joint at `velocity` in `direction` and turns round at the ends of its
// stretch: Broom sweeps between translations NearEnd and FarEnd (to the right of where it was
// made when the slider points right).
class Broom : public Component {
public:
    static constexpr float NearEnd = 0.1f;  // world units along the slider
    static constexpr float FarEnd = 14.5f;

    float velocity = 0.0f; // world units per second
    int direction = 1;     // +1 towards FarEnd, -1 towards NearEnd

    static void Reflect(Fields<Broom>& f);

    void Start() override;
    void Update() override;

private:
    SliderJoint2D* joint = nullptr;
};

// The same between translations -FarEnd and -NearEnd: it sweeps the other way from where it was made.
class BroomRight : public Component {
public:
    static constexpr float NearEnd = -14.5f; // world units along the slider
    static constexpr float FarEnd = -0.1f;

    float velocity = 0.0f; // world units per second
    int direction = 1;     // +1 towards FarEnd, -1 towards NearEnd

    static void Reflect(Fields<BroomRight>& f);

    void Start() override;
    void Update() override;

private:
    SliderJoint2D* joint = nullptr;
};

} // namespace hk
