// GravityOverride: sets and restores the physics world's gravity.
#include "game/objects/Gravity.h"

#include "engine/physics/Physics2D.h"

namespace hk {

void GravityOverride::Reflect(Fields<GravityOverride>& f)
{
    f.Field("gravity", &GravityOverride::gravity);
}

void GravityOverride::OnEnable() { Physics2D::SetGravity(gravity); }

void GravityOverride::OnDisable() { Physics2D::SetGravity(NormalGravity); }

HK_REGISTER_COMPONENT(GravityOverride);

} // namespace hk
