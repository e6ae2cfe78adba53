// Broom and BroomRight.
#include "game/objects/Sweepers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldChecks.h"
#include "engine/physics/Joint2D.h"

namespace hk {

namespace {

// The own slider with its motor set to `velocity` in `direction`, keeping the authored force.
SliderJoint2D* StartSweep(Component& broom, const char* type, float velocity, int direction)
{
    auto* joint = broom.GetComponent<SliderJoint2D>();
    if (!joint) {
        Log::Error(broom.gameObject().name + ": " + type + ": needs a SliderJoint2D on the same object");
        return nullptr;
    }
    JointMotor2D motor = joint->Motor();
    motor.motorSpeed = velocity * static_cast<float>(direction);
    joint->SetMotor(motor);
    return joint;
}

// Turns the motor round at the ends of [nearEnd, farEnd]: below nearEnd while heading there it
// heads for farEnd, above farEnd while heading there it heads back.
void Sweep(SliderJoint2D& joint, float velocity, int& direction, float nearEnd, float farEnd)
{
    const float translation = joint.JointTranslation();
    JointMotor2D motor = joint.Motor();
    if (direction == -1 && translation < nearEnd) {
        direction = 1;
        motor.motorSpeed = velocity;
        joint.SetMotor(motor);
    }
    if (direction == 1 && translation > farEnd) {
        direction = -1;
        motor.motorSpeed = -velocity;
        joint.SetMotor(motor);
    }
}

} // namespace

void Broom::Reflect(Fields<Broom>& f)
{
    f.Field("velocity", &Broom::velocity, Check::Finite);
    f.Field("direction", &Broom::direction, Check::OneOf({-1, 1}));
}

void Broom::Start() { joint = StartSweep(*this, "Broom", velocity, direction); }

void Broom::Update()
{
    if (joint) Sweep(*joint, velocity, direction, NearEnd, FarEnd);
}

void BroomRight::Reflect(Fields<BroomRight>& f)
{
    f.Field("velocity", &BroomRight::velocity, Check::Finite);
    f.Field("direction", &BroomRight::direction, Check::OneOf({-1, 1}));
}

void BroomRight::Start() { joint = StartSweep(*this, "BroomRight", velocity, direction); }

void BroomRight::Update()
{
    if (joint) Sweep(*joint, velocity, direction, NearEnd, FarEnd);
}

HK_REGISTER_COMPONENT(Broom);
HK_REGISTER_COMPONENT(BroomRight);

} // namespace hk
