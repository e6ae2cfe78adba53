#include "engine/physics/Joint2D.h"

#include "engine/physics/Box2DBridge.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>
#include <stdexcept>

namespace hk {

namespace {

float InverseStep() { return 1.0f / Time::FixedDeltaTime; }

template <class T>
void ReadPair(const nlohmann::json& j, const char* a, float T::*fa, const char* b, float T::*fb, T& out)
{
    if (!j.is_object()) throw std::runtime_error(std::string("expected {\"") + a + "\": .., \"" + b + "\": ..}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == a) {
            out.*fa = it->get<float>();
        } else if (it.key() == b) {
            out.*fb = it->get<float>();
        } else {
            throw std::runtime_error("unknown key '" + it.key() + "'");
        }
    }
}

} // namespace

void from_json(const nlohmann::json& j, JointMotor2D& m)
{
    ReadPair(j, "motorSpeed", &JointMotor2D::motorSpeed, "maxMotorTorque", &JointMotor2D::maxMotorTorque, m);
    if (m.maxMotorTorque < 0.0f) throw std::runtime_error("maxMotorTorque must not be negative");
}
void to_json(nlohmann::json& j, const JointMotor2D& m) { j = {{"motorSpeed", m.motorSpeed}, {"maxMotorTorque", m.maxMotorTorque}}; }

void from_json(const nlohmann::json& j, JointAngleLimits2D& l)
{
    ReadPair(j, "min", &JointAngleLimits2D::min, "max", &JointAngleLimits2D::max, l);
    if (l.min > l.max) throw std::runtime_error("limits: min is above max");
}
void to_json(nlohmann::json& j, const JointAngleLimits2D& l) { j = {{"min", l.min}, {"max", l.max}}; }

void from_json(const nlohmann::json& j, JointTranslationLimits2D& l)
{
    ReadPair(j, "min", &JointTranslationLimits2D::min, "max", &JointTranslationLimits2D::max, l);
    if (l.min > l.max) throw std::runtime_error("limits: min is above max");
}
void to_json(nlohmann::json& j, const JointTranslationLimits2D& l) { j = {{"min", l.min}, {"max", l.max}}; }

// [Joint2D]

Joint2D::~Joint2D()
{
    if (system) system->RemoveJoint(*this);
}

Rigidbody2D* Joint2D::AttachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

void Joint2D::OnEnable()
{
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->AddJoint(*this);
}

void Joint2D::OnDisable()
{
    if (system) system->RemoveJoint(*this);
}

void Joint2D::Recreate()
{
    if (!system) return;
    system->UnlinkJoint(*this);
    system->LinkJoint(*this);
}

void Joint2D::SetConnectedBody(Rigidbody2D* body)
{
    if (body == connectedBody) return;
    connectedBody = body;
    Recreate();
}

void Joint2D::SetAnchor(Vec2 local)
{
    anchor = local;
    Recreate();
}

void Joint2D::SetConnectedAnchor(Vec2 value)
{
    connectedAnchor = value;
    autoConfigureConnectedAnchor = false;
    Recreate();
}

void Joint2D::SetEnableCollision(bool on)
{
    if (on == enableCollision) return;
    enableCollision = on;
    Recreate();
}

Vec2 Joint2D::ReactionForce() const { return joint ? ToVec(joint->GetReactionForce(InverseStep())) : breakingForce; }

float Joint2D::ReactionTorque() const { return joint ? joint->GetReactionTorque(InverseStep()) : breakingTorque; }

Vec2 Joint2D::WorldAnchor() const
{
    if (joint) return ToVec(joint->GetAnchorB());
    return transform().TransformPoint(anchor);
}

Vec2 Joint2D::WorldConnectedAnchor() const
{
    if (joint) return ToVec(joint->GetAnchorA());
    if (connectedBody && !connectedBody->IsDestroyed()) return connectedBody->transform().TransformPoint(connectedAnchor);
    return connectedAnchor;
}

// [HingeJoint2D]

void HingeJoint2D::Reflect(Fields<HingeJoint2D>& f)
{
    ReflectCommon(f);
    f.Field("useMotor", &HingeJoint2D::useMotor);
    f.Field("motor", &HingeJoint2D::motor);
    f.Field("useLimits", &HingeJoint2D::useLimits);
    f.Field("limits", &HingeJoint2D::limits);
}

b2Joint* HingeJoint2D::Create(const Link& link)
{
    b2RevoluteJointDef def;
    def.Initialize(link.connected, link.own, B2(link.ownAnchor));
    def.localAnchorA = link.connected->GetLocalPoint(B2(link.connectedAnchor));
    def.collideConnected = enableCollision;
    def.enableMotor = useMotor;
    def.motorSpeed = motor.motorSpeed * Deg2Rad;
    def.maxMotorTorque = motor.maxMotorTorque;
    def.enableLimit = useLimits;
    def.lowerAngle = limits.min * Deg2Rad;
    def.upperAngle = limits.max * Deg2Rad;
    return link.world->CreateJoint(&def);
}

void HingeJoint2D::SetUseMotor(bool on)
{
    useMotor = on;
    if (auto* j = static_cast<b2RevoluteJoint*>(Box2DJoint())) j->EnableMotor(on);
}

void HingeJoint2D::SetMotor(const JointMotor2D& value)
{
    motor = value;
    if (auto* j = static_cast<b2RevoluteJoint*>(Box2DJoint())) {
        j->SetMotorSpeed(value.motorSpeed * Deg2Rad);
        j->SetMaxMotorTorque(value.maxMotorTorque);
    }
}

void HingeJoint2D::SetUseLimits(bool on)
{
    useLimits = on;
    if (auto* j = static_cast<b2RevoluteJoint*>(Box2DJoint())) j->EnableLimit(on);
}

void HingeJoint2D::SetLimits(const JointAngleLimits2D& value)
{
    limits = value;
    if (value.min > value.max) std::swap(limits.min, limits.max);
    if (auto* j = static_cast<b2RevoluteJoint*>(Box2DJoint())) j->SetLimits(limits.min * Deg2Rad, limits.max * Deg2Rad);
}

float HingeJoint2D::JointAngle() const
{
    auto* j = static_cast<b2RevoluteJoint*>(Box2DJoint());
    return j ? j->GetJointAngle() * Rad2Deg : 0.0f;
}

float HingeJoint2D::JointSpeed() const
{
    auto* j = static_cast<b2RevoluteJoint*>(Box2DJoint());
    return j ? j->GetJointSpeed() * Rad2Deg : 0.0f;
}

float HingeJoint2D::MotorTorque() const
{
    auto* j = static_cast<b2RevoluteJoint*>(Box2DJoint());
    return j ? j->GetMotorTorque(InverseStep()) : 0.0f;
}

// [SliderJoint2D]

void SliderJoint2D::Reflect(Fields<SliderJoint2D>& f)
{
    ReflectCommon(f);
    f.Field("angle", &SliderJoint2D::angle);
    f.Field("useMotor", &SliderJoint2D::useMotor);
    f.Field("motor", &SliderJoint2D::motor);
    f.Field("useLimits", &SliderJoint2D::useLimits);
    f.Field("limits", &SliderJoint2D::limits);
}

b2Joint* SliderJoint2D::Create(const Link& link)
{
    b2PrismaticJointDef def;
    float worldAngle = (link.own->GetAngle() * Rad2Deg + angle) * Deg2Rad;
    b2Vec2 axis(std::cos(worldAngle), std::sin(worldAngle));
    def.Initialize(link.connected, link.own, B2(link.ownAnchor), axis);
    def.localAnchorA = link.connected->GetLocalPoint(B2(link.connectedAnchor));
    def.collideConnected = enableCollision;
    def.enableMotor = useMotor;
    def.motorSpeed = motor.motorSpeed;
    def.maxMotorForce = motor.maxMotorTorque;
    def.enableLimit = useLimits;
    def.lowerTranslation = limits.min;
    def.upperTranslation = limits.max;
    return link.world->CreateJoint(&def);
}

void SliderJoint2D::SetAngle(float degrees)
{
    angle = degrees;
    Recreate();
}

void SliderJoint2D::SetUseMotor(bool on)
{
    useMotor = on;
    if (auto* j = static_cast<b2PrismaticJoint*>(Box2DJoint())) j->EnableMotor(on);
}

void SliderJoint2D::SetMotor(const JointMotor2D& value)
{
    motor = value;
    if (auto* j = static_cast<b2PrismaticJoint*>(Box2DJoint())) {
        j->SetMotorSpeed(value.motorSpeed);
        j->SetMaxMotorForce(value.maxMotorTorque);
    }
}

void SliderJoint2D::SetUseLimits(bool on)
{
    useLimits = on;
    if (auto* j = static_cast<b2PrismaticJoint*>(Box2DJoint())) j->EnableLimit(on);
}

void SliderJoint2D::SetLimits(const JointTranslationLimits2D& value)
{
    limits = value;
    if (value.min > value.max) std::swap(limits.min, limits.max);
    if (auto* j = static_cast<b2PrismaticJoint*>(Box2DJoint())) j->SetLimits(limits.min, limits.max);
}

float SliderJoint2D::JointTranslation() const
{
    auto* j = static_cast<b2PrismaticJoint*>(Box2DJoint());
    return j ? j->GetJointTranslation() : 0.0f;
}

float SliderJoint2D::JointSpeed() const
{
    auto* j = static_cast<b2PrismaticJoint*>(Box2DJoint());
    return j ? j->GetJointSpeed() : 0.0f;
}

float SliderJoint2D::MotorForce() const
{
    auto* j = static_cast<b2PrismaticJoint*>(Box2DJoint());
    return j ? j->GetMotorForce(InverseStep()) : 0.0f;
}

// [DistanceJoint2D]

void DistanceJoint2D::Reflect(Fields<DistanceJoint2D>& f)
{
    ReflectCommon(f);
    f.Field("distance", &DistanceJoint2D::distance);
    f.Field("autoConfigureDistance", &DistanceJoint2D::autoConfigureDistance);
    f.Field("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly);
    f.Field("minLength", &DistanceJoint2D::minLength);
    f.Field("maxLength", &DistanceJoint2D::maxLength);
    f.Field("stiffness", &DistanceJoint2D::stiffness);
    f.Field("damping", &DistanceJoint2D::damping);
}

float DistanceJoint2D::MinLength() const
{
    if (maxDistanceOnly) return 0.0f;
    return std::min(minLength < 0.0f ? distance : minLength, MaxLength());
}

float DistanceJoint2D::MaxLength() const { return maxLength < 0.0f ? distance : maxLength; }

b2Joint* DistanceJoint2D::Create(const Link& link)
{
    if (autoConfigureDistance) distance = hk::Distance(link.ownAnchor, link.connectedAnchor);
    b2DistanceJointDef def;
    def.bodyA = link.connected;
    def.bodyB = link.own;
    def.localAnchorA = link.connected->GetLocalPoint(B2(link.connectedAnchor));
    def.localAnchorB = link.own->GetLocalPoint(B2(link.ownAnchor));
    def.collideConnected = enableCollision;
    def.length = distance;
    def.minLength = MinLength();
    def.maxLength = MaxLength();
    def.stiffness = stiffness;
    def.damping = damping;
    return link.world->CreateJoint(&def);
}

void DistanceJoint2D::SetDistance(float units)
{
    distance = units;
    autoConfigureDistance = false;
    if (auto* j = static_cast<b2DistanceJoint*>(Box2DJoint())) {
        j->SetLength(units);
        j->SetMaxLength(MaxLength());
        j->SetMinLength(MinLength());
    }
}

void DistanceJoint2D::SetMaxDistanceOnly(bool on)
{
    maxDistanceOnly = on;
    if (auto* j = static_cast<b2DistanceJoint*>(Box2DJoint())) j->SetMinLength(MinLength());
}

void DistanceJoint2D::SetLengthRange(float minUnits, float maxUnits)
{
    minLength = minUnits;
    maxLength = maxUnits;
    if (auto* j = static_cast<b2DistanceJoint*>(Box2DJoint())) {
        j->SetMaxLength(MaxLength());
        j->SetMinLength(MinLength());
    }
}

void DistanceJoint2D::SetSpring(float stiffnessValue, float dampingValue)
{
    stiffness = stiffnessValue;
    damping = dampingValue;
    if (auto* j = static_cast<b2DistanceJoint*>(Box2DJoint())) {
        j->SetStiffness(stiffnessValue);
        j->SetDamping(dampingValue);
    }
}

float DistanceJoint2D::CurrentLength() const
{
    auto* j = static_cast<b2DistanceJoint*>(Box2DJoint());
    return j ? j->GetCurrentLength() : hk::Distance(WorldAnchor(), WorldConnectedAnchor());
}

HK_REGISTER_COMPONENT(HingeJoint2D);
HK_REGISTER_COMPONENT(SliderJoint2D);
HK_REGISTER_COMPONENT(DistanceJoint2D);

} // namespace hk
