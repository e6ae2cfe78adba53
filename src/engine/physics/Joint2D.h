// Joint2D and its kinds: hinge, slider, distance (which with a maximum only is a rope).
//
// A joint sits on an object with a Rigidbody2D and links that body to `connectedBody`, or to a fixed
// point of the world when there is none. Anchors are in the owning object's local space; the
// connected anchor is in the connected body's local space, or a world point without one. With
// autoConfigureConnectedAnchor the connected anchor is worked out when the joint is made, so the
// two anchors start on the same spot. Angles are degrees, counter-clockwise.
// Changing a link (connected body, anchors, kind settings that Box2D fixes at creation) re-creates
// the joint where the bodies stand; disabling the component removes it, enabling makes it again.
// A joint whose reaction exceeds breakForce or breakTorque after a step is removed: every component
// of its object gets OnJointBreak (where ReactionForce and ReactionTorque still tell the load that
// broke it), then the joint component is destroyed (inert at once, gone at the end of the frame).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/FieldChecks.h"
#include "engine/data/Registry.h"

#include <limits>
#include <nlohmann/json.hpp>

class b2Body;
class b2Joint;
class b2World;

namespace hk {

class PhysicsSystem;
class Rigidbody2D;

struct JointMotor2D {
    float motorSpeed = 0.0f;          // hinge: degrees per second; slider: units per second
    float maxMotorTorque = 10000.0f;  // hinge: newton-metres; slider: newtons
    bool operator==(const JointMotor2D&) const = default;
};
struct JointAngleLimits2D {
    float min = 0.0f;   // degrees from the angle the joint was made at
    float max = 359.0f;
    bool operator==(const JointAngleLimits2D&) const = default;
};
struct JointTranslationLimits2D {
    float min = 0.0f;   // world units along the axis from where the joint was made
    float max = 1.0f;
    bool operator==(const JointTranslationLimits2D&) const = default;
};
void from_json(const nlohmann::json& j, JointMotor2D& m);
void to_json(nlohmann::json& j, const JointMotor2D& m);
void from_json(const nlohmann::json& j, JointAngleLimits2D& l);
void to_json(nlohmann::json& j, const JointAngleLimits2D& l);
void from_json(const nlohmann::json& j, JointTranslationLimits2D& l);
void to_json(nlohmann::json& j, const JointTranslationLimits2D& l);

class Joint2D : public Component {
public:
    ~Joint2D() override;

    // The body of the joint's own object (required there), or null.
    Rigidbody2D* AttachedRigidbody() const;
    Rigidbody2D* ConnectedBody() const { return connectedBody; }
    void SetConnectedBody(Rigidbody2D* body); // null: the world

    Vec2 Anchor() const { return anchor; }
    void SetAnchor(Vec2 local);
    Vec2 ConnectedAnchor() const { return connectedAnchor; }
    void SetConnectedAnchor(Vec2 value);
    bool AutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool on) { autoConfigureConnectedAnchor = on; }
    // Whether the two linked bodies still collide with each other.
    bool EnableCollision() const { return enableCollision; }
    void SetEnableCollision(bool on);

    float BreakForce() const { return breakForce; }   // newtons; infinite: never breaks
    void SetBreakForce(float newtons) { breakForce = newtons; }
    float BreakTorque() const { return breakTorque; } // newton-metres
    void SetBreakTorque(float newtonMetres) { breakTorque = newtonMetres; }

    // What the joint applied on its own body during the last step; zero while it does not exist,
    // except after a break: then the load that broke it.
    Vec2 ReactionForce() const;   // newtons
    float ReactionTorque() const; // newton-metres
    // Whether the joint broke under load (it is on its way out).
    bool IsBroken() const { return broken; }

    // World positions of the two anchors as the bodies stand now.
    Vec2 WorldAnchor() const;
    Vec2 WorldConnectedAnchor() const;
    // Whether the joint currently exists in the physics world.
    bool IsLinked() const { return joint != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    struct Link {
        b2World* world;
        b2Body* own;       // bodyB
        b2Body* connected; // bodyA: the connected body, or the world's fixed body
        Vec2 ownAnchor;    // world
        Vec2 connectedAnchor; // world
    };
    virtual b2Joint* Create(const Link& link) = 0;
    // Makes the joint again with the current settings (when it is enabled).
    void Recreate();
    b2Joint* Box2DJoint() const { return joint; }

    template <class T>
    static void ReflectCommon(Fields<T>& f)
    {
        f.template Field<Rigidbody2D*>("connectedBody", &Joint2D::connectedBody);
        f.template Field<Vec2>("anchor", &Joint2D::anchor);
        f.template Field<Vec2>("connectedAnchor", &Joint2D::connectedAnchor);
        f.template Field<bool>("autoConfigureConnectedAnchor", &Joint2D::autoConfigureConnectedAnchor);
        f.template Field<bool>("enableCollision", &Joint2D::enableCollision);
        f.template Field<float>("breakForce", &Joint2D::breakForce, Check::NonNegativeOrInfinite);
        f.template Field<float>("breakTorque", &Joint2D::breakTorque, Check::NonNegativeOrInfinite);
    }

    Rigidbody2D* connectedBody = nullptr;
    Vec2 anchor{};
    Vec2 connectedAnchor{};
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false;
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();

private:
    friend class PhysicsSystem;
    PhysicsSystem* system = nullptr;
    b2Joint* joint = nullptr;
    bool broken = false;
    Vec2 breakingForce{};      // the load of the step it broke in
    float breakingTorque = 0.0f;
};

// Lets the two bodies turn about a shared point.
class HingeJoint2D : public Joint2D {
public:
    bool UseMotor() const { return useMotor; }
    void SetUseMotor(bool on);
    JointMotor2D Motor() const { return motor; }
    void SetMotor(const JointMotor2D& value);
    bool UseLimits() const { return useLimits; }
    void SetUseLimits(bool on);
    JointAngleLimits2D Limits() const { return limits; }
    void SetLimits(const JointAngleLimits2D& value);

    float JointAngle() const; // degrees: own body's turn relative to the connected one since made
    float JointSpeed() const; // degrees per second
    float MotorTorque() const; // newton-metres the motor applied in the last step

    static void Reflect(Fields<HingeJoint2D>& f);

protected:
    b2Joint* Create(const Link& link) override;

private:
    bool useMotor = false;
    JointMotor2D motor;
    bool useLimits = false;
    JointAngleLimits2D limits;
};

// Lets the own body slide along a line and not turn relative to the connected one.
class SliderJoint2D : public Joint2D {
public:
    // Direction of the line in degrees, in the own object's frame at the moment the joint is made.
    float Angle() const { return angle; }
    void SetAngle(float degrees);
    bool UseMotor() const { return useMotor; }
    void SetUseMotor(bool on);
    JointMotor2D Motor() const { return motor; } // maxMotorTorque is a force (newtons) here
    void SetMotor(const JointMotor2D& value);
    bool UseLimits() const { return useLimits; }
    void SetUseLimits(bool on);
    JointTranslationLimits2D Limits() const { return limits; }
    void SetLimits(const JointTranslationLimits2D& value);

    float JointTranslation() const; // world units along the line, own anchor from connected anchor
    float JointSpeed() const;       // units per second along the line
    float MotorForce() const;       // newtons the motor applied in the last step

    static void Reflect(Fields<SliderJoint2D>& f);

protected:
    b2Joint* Create(const Link& link) override;

private:
    float angle = 0.0f;
    bool useMotor = false;
    JointMotor2D motor;
    bool useLimits = false;
    JointTranslationLimits2D limits;
};

// Keeps the two anchors `distance` apart. maxDistanceOnly makes it a rope: slack allowed, never
// longer. minLength / maxLength (negative: equal to distance) bound it when they differ; with
// stiffness above 0 it springs towards `distance` within those bounds, with 0 it is rigid there.
class DistanceJoint2D : public Joint2D {
public:
    float Distance() const { return distance; }
    void SetDistance(float units);
    bool MaxDistanceOnly() const { return maxDistanceOnly; }
    void SetMaxDistanceOnly(bool on);
    float MinLength() const;
    float MaxLength() const;
    void SetLengthRange(float minUnits, float maxUnits);
    float Stiffness() const { return stiffness; } // newtons per unit; 0 = rigid
    float Damping() const { return damping; }     // newton-seconds per unit
    void SetSpring(float stiffnessValue, float dampingValue);
    float CurrentLength() const; // distance between the anchors now

    static void Reflect(Fields<DistanceJoint2D>& f);

protected:
    b2Joint* Create(const Link& link) override;

private:
    float distance = 1.0f;
    bool autoConfigureDistance = true; // distance := the anchors' distance when the joint is made
    bool maxDistanceOnly = false;
    float minLength = -1.0f;
    float maxLength = -1.0f;
    float stiffness = 0.0f;
    float damping = 0.0f;
};

} // namespace hk
