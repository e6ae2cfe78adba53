// Broom and BroomRight.
#include "game/objects/Sweepers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldChecks.h"
#include "engine/physics/Joint2D.h"

namespace hk {

template <int Side>
void Sweeper<Side>::Reflect(Fields<Sweeper>& f)
{
    f.Field("velocity", &Sweeper::velocity, Check::Finite);
    f.Field("direction", &Sweeper::direction, Check::OneOf({-1, 1}));
}

// The motor at `velocity` in `direction`, keeping the force the joint was authored with.
template <int Side>
void Sweeper<Side>::Start()
{
    joint = GetComponent<SliderJoint2D>();
    if (!joint) {
        Log::Error("Object '" + gameObject().name + "': " + TypeName() + " needs a SliderJoint2D on its own object");
        return;
    }
    JointMotor2D motor = joint->Motor();
    motor.motorSpeed = velocity * static_cast<float>(direction);
    joint->SetMotor(motor);
}

// Below the near end while heading there, it heads for the far end; above the far end while
// heading there, it heads back.
template <int Side>
void Sweeper<Side>::Update()
{
    if (!joint) return;
    const float translation = joint->JointTranslation();
    JointMotor2D motor = joint->Motor();
    if (direction == -1 && translation < NearEnd) {
        direction = 1;
        motor.motorSpeed = velocity;
        joint->SetMotor(motor);
    }
    if (direction == 1 && translation > FarEnd) {
        direction = -1;
        motor.motorSpeed = -velocity;
        joint->SetMotor(motor);
    }
}

template class Sweeper<1>;
template class Sweeper<-1>;

HK_REGISTER_COMPONENT(Broom);
HK_REGISTER_COMPONENT(BroomRight);

} // namespace hk
