// LimitAngularVelocity: the spin cap.
#include "game/objects/BodyLimits.h"

#include "game/objects/OwnBody.h"

#include <algorithm>
#include <cmath>

namespace hk {

void LimitAngularVelocity::Reflect(Fields<LimitAngularVelocity>& f)
{
    f.Field("maxAngularVelocity", &LimitAngularVelocity::maxAngularVelocity).Min(0);
}

void LimitAngularVelocity::Start() { body = OwnBody(*this); }

void LimitAngularVelocity::FixedUpdate()
{
    if (!body) return;
    const float spin = body->AngularVelocity();
    // Strictly above only: a body exactly at the limit is not written (nor woken, nor rounded).
    if (std::fabs(spin) <= maxAngularVelocity) return;
    body->SetAngularVelocity(std::clamp(spin, -maxAngularVelocity, maxAngularVelocity));
}

HK_REGISTER_COMPONENT(LimitAngularVelocity);

} // namespace hk
