// Sweepers: brooms on motorised slider joints that sweep back and forth along a fixed stretch.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

namespace hk {

class SliderJoint2D;

// Drives its own slider joint at `velocity` in `direction` and turns round at the ends of its
// stretch. `Side` +1 is the broom, sweeping between translations 0.1 and 14.5 (to the right of
// where it was made when the slider points right); -1 the broom that sweeps the other way, between
// -14.5 and -0.1.
template <int Side>
class Sweeper : public Component {
public:
    static constexpr float NearEnd = Side > 0 ? 0.1f : -14.5f; // world units along the slider
    static constexpr float FarEnd = Side > 0 ? 14.5f : -0.1f;

    float velocity = 0.0f; // world units per second
    int direction = 1;     // +1 towards FarEnd, -1 towards NearEnd

    static void Reflect(Fields<Sweeper>& f);

    void Start() override;
    void Update() override;

private:
    SliderJoint2D* joint = nullptr;
};
extern template class Sweeper<1>;
extern template class Sweeper<-1>;
using Broom = Sweeper<1>;
using BroomRight = Sweeper<-1>;

} // namespace hk
