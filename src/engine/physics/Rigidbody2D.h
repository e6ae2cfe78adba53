// Rigidbody2D: puts its object under physics. Colliders on the object and on its children (down to
// the next body) move with it; the body writes its pose to the Transform after every step.
//
// Units: positions in world units, rotations in degrees counter-clockwise, angular velocity in
// degrees per second, mass in kilograms, forces in newtons, torques in newton-metres.
// Authored values are scene fields read when the body is created; at run time use the setters,
// which reach the simulation at once. Without a running physics system the getters return the
// authored values and the setters only store them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"
#include "engine/physics/Pose2D.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

class b2Body;
class b2Joint;

namespace hk {

class Collider2D;
class Joint2D;
class PhysicsSystem;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
enum class RigidbodyInterpolation2D { None, Interpolate };

// Movement the body is not allowed (flags, combine with |).
enum class RigidbodyConstraints2D : uint32_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b)
{
    return static_cast<RigidbodyConstraints2D>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b)
{
    return static_cast<RigidbodyConstraints2D>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints2D set, RigidbodyConstraints2D flags) { return (set & flags) != RigidbodyConstraints2D::None; }

// Scene form: "Dynamic" | "Kinematic" | "Static"; an unknown name is a load error.
void from_json(const nlohmann::json& j, RigidbodyType2D& t);
void to_json(nlohmann::json& j, const RigidbodyType2D& t);
void from_json(const nlohmann::json& j, RigidbodyInterpolation2D& t);
void to_json(nlohmann::json& j, const RigidbodyInterpolation2D& t);
// A name ("FreezeRotation"), a list of names (["FreezePositionX", "FreezeRotation"]) or a number.
void from_json(const nlohmann::json& j, RigidbodyConstraints2D& c);
void to_json(nlohmann::json& j, const RigidbodyConstraints2D& c);

class Rigidbody2D : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool IsKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }

    // Kilograms; the colliders' shapes give the centre of mass and the rotational inertia.
    float Mass() const { return mass; }
    void SetMass(float kilograms);
    float Inertia() const; // kg * m^2 about the centre of mass
    Vec2 WorldCenterOfMass() const;

    float LinearDrag() const { return linearDrag; }     // 1/s
    void SetLinearDrag(float drag);
    float AngularDrag() const { return angularDrag; }   // 1/s
    void SetAngularDrag(float drag);
    float GravityScale() const { return gravityScale; }
    void SetGravityScale(float scale);

    // Physics pose of the body (the Transform follows it after each step).
    Vec2 Position() const;
    // Teleports; the next step starts from here and the render does not smear the jump.
    void SetPosition(Vec2 position);
    float Rotation() const; // degrees
    void SetRotation(float degrees);
    // Moves a body to `position` over the next step by giving it the velocity that gets there;
    // its own velocity is back afterwards. Meant for kinematic bodies.
    void MovePosition(Vec2 position);
    void MoveRotation(float degrees);

    Vec2 Velocity() const;                 // units per second
    void SetVelocity(Vec2 velocity);
    float AngularVelocity() const;         // degrees per second, counter-clockwise positive
    void SetAngularVelocity(float degreesPerSecond);
    // Velocity of the body's material at a world point.
    Vec2 GetPointVelocity(Vec2 worldPoint) const;

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    // Newton-metres (Force) or newton-metre-seconds (Impulse), counter-clockwise positive.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    RigidbodyConstraints2D Constraints() const { return constraints; }
    // Freezing takes effect where the body stands now; freeing lets it move on from there.
    void SetConstraints(RigidbodyConstraints2D flags);

    // Continuous collision against other moving bodies, for small fast bodies (the hook).
    bool IsBullet() const { return bullet; }
    void SetBullet(bool on);

    // A body that is not simulated has no contacts and does not move; its colliders stay put.
    bool Simulated() const { return simulated; }
    void SetSimulated(bool on);

    bool IsAwake() const;
    void WakeUp();
    void Sleep();

    // Pose between the last two physics steps, for drawing (alpha 0 = previous, 1 = current step).
    // Without interpolation both give the current pose.
    RigidbodyInterpolation2D Interpolation() const { return interpolation; }
    void SetInterpolation(RigidbodyInterpolation2D mode) { interpolation = mode; }
    Vec2 InterpolatedPosition(float alpha) const;
    float InterpolatedRotation(float alpha) const; // degrees
    // Moves a world pose that is rigidly attached to this body at its current step pose (a child
    // sprite) to where it is drawn at `alpha`.
    void InterpolatePose(Vec2& position, float& degrees, float alpha) const;

    // The colliders that move with this body.
    const std::vector<Collider2D*>& AttachedColliders() const { return colliders; }
    // Contacts touching now (from the physics world, without waiting for the next report).
    bool IsTouching(const Collider2D& other) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<Rigidbody2D>& f);

private:
    friend class PhysicsSystem;
    friend class Collider2D;
    friend class Joint2D;

    void ApplyMass();
    void ApplyConstraints();
    void ResetPoses();
    // Lets the reports of the step in delivery read the body as the step left it first.
    void BeforeChange();

    // Authored values.
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1.0f;
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    float gravityScale = 1.0f;
    RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;
    bool bullet = false;
    bool simulated = true;
    bool allowSleep = true;
    RigidbodyInterpolation2D interpolation = RigidbodyInterpolation2D::None;
    Vec2 velocity{};             // initial velocity, units per second
    float angularVelocity = 0.0f; // initial, degrees per second

    // Simulation state.
    PhysicsSystem* system = nullptr;
    b2Body* body = nullptr;
    b2Joint* freezeJoint = nullptr; // holds frozen axes against the world
    std::vector<Collider2D*> colliders;
    Pose2D previous, current;
    Pose2D written;                   // what the Transform reported right after the last write
    bool moveQueued = false;
    Pose2D moveTarget;
    bool moveRotationQueued = false;
    Vec2 savedVelocity{};
    float savedAngularVelocity = 0.0f;
    int depth = 0;                  // ancestors of the object; parents are written first
};

} // namespace hk
