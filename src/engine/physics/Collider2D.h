// Collider2D and its shapes: box, circle, capsule, polygon, edge chain.
//
// A collider moves with the nearest enabled Rigidbody2D on its object or above it; without one it
// is pinned to the world where its object stands (moving the object moves it before the next step).
// Shapes are given in the object's local space: the object's position, rotation and scale (and
// its parents') apply. A trigger (isTrigger) reports overlaps and pushes nothing.
// Changing a shape at run time rebuilds it: its contacts end and begin again on the next step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"
#include "engine/physics/Pose2D.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

class b2Body;
class b2Fixture;

namespace hk {

class PhysicsSystem;
class Rigidbody2D;
struct ColliderShapes;

// Surface of a collider. Two touching colliders use sqrt(fa * fb) friction and the larger bounciness.
struct PhysicsMaterial2D {
    float friction = 0.4f;   // Coulomb coefficient, 0 = ice
    float bounciness = 0.0f; // 0 = no bounce, 1 = keeps all of its speed
    bool operator==(const PhysicsMaterial2D&) const = default;
};
// Scene form: {"friction": 0.4, "bounciness": 0}; absent keys keep their defaults.
void from_json(const nlohmann::json& j, PhysicsMaterial2D& m);
void to_json(nlohmann::json& j, const PhysicsMaterial2D& m);

class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    Vec2 Offset() const { return offset; } // object-local units
    void SetOffset(Vec2 value);
    bool IsTrigger() const { return isTrigger; }
    // Switching rebuilds the shape: touching contacts end, overlaps of the new kind begin next step.
    void SetTrigger(bool trigger);
    const PhysicsMaterial2D& Material() const { return material; }
    void SetMaterial(const PhysicsMaterial2D& value);
    float Friction() const { return material.friction; }
    float Bounciness() const { return material.bounciness; }

    // The body this collider moves with, or null when it is pinned to the world.
    Rigidbody2D* AttachedRigidbody() const { return attachedRigidbody; }

    // A stable number for this collider; FromHandle gives it back while it exists.
    uint64_t Handle() const { return handle; }
    // The collider with `handle`, or null once it was destroyed.
    static Collider2D* FromHandle(uint64_t handle);

    // The components told of this collider's contacts: those of its object and, when its body
    // sits on another object, of the body's object, that may listen, each with the callbacks it
    // may want (Component bits); worked out again whenever objects or components change.
    struct Receiver {
        Component* component;
        uint8_t callbacks;
    };
    const std::vector<Receiver>& Receivers() const;
    uint8_t ReceiverCallbacks() const; // all of theirs

    // Geometry tests against the shape as it stands in the physics world.
    bool OverlapPoint(Vec2 worldPoint) const;
    bool IsTouching(const Collider2D& other) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Adds this collider's shapes, in the object's local space (ColliderShapes maps them).
    virtual void BuildShapes(ColliderShapes& out) const = 0;
    // Re-creates the shapes after a geometry change.
    void Rebuild();

    template <class T>
    static void ReflectCommon(Fields<T>& f)
    {
        f.template Field<Vec2>("offset", &Collider2D::offset);
        f.template Field<bool>("isTrigger", &Collider2D::isTrigger);
        f.template Field<PhysicsMaterial2D>("material", &Collider2D::material);
    }

private:
    friend class PhysicsSystem;
    friend class Rigidbody2D;
    friend class ContactReports;

    // First, close to the object pointer: what every contact report reads, so that a pile of
    // hundreds of reports a step touches one or two lines of each collider.
    Rigidbody2D* attachedRigidbody = nullptr;
    uint64_t handle = 0;
    mutable uint32_t receiversStamp = 0; // GameObject::StructureStamp() when gathered; 0: never
    mutable uint8_t receiverCallbacks = 0;
    mutable std::vector<Receiver> receivers;

protected:
    Vec2 offset{};
    bool isTrigger = false;
    PhysicsMaterial2D material;

private:
    void GatherReceivers() const;

    PhysicsSystem* system = nullptr;
    b2Body* host = nullptr;          // the body carrying the fixtures (the rigidbody's or ownStatic)
    b2Body* ownStatic = nullptr;     // a static body of its own when no rigidbody carries it
    std::vector<b2Fixture*> fixtures;
    std::vector<Collider2D*> ignored; // Physics2D::IgnoreCollision partners
    std::vector<int> pairs;           // contact pairs (ContactReports) this collider is part of
    Pose2D staticPose{};              // where ownStatic was put, as the Transform reported it
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 Size() const { return size; } // object-local units
    void SetSize(Vec2 value);
    static void Reflect(Fields<BoxCollider2D>& f);

protected:
    void BuildShapes(ColliderShapes& out) const override;

private:
    Vec2 size{1.0f, 1.0f};
};

class CircleCollider2D : public Collider2D {
public:
    // Object-local units; scaled by the larger of the object's two scale factors.
    float Radius() const { return radius; }
    void SetRadius(float value);
    static void Reflect(Fields<CircleCollider2D>& f);

protected:
    void BuildShapes(ColliderShapes& out) const override;

private:
    float radius = 0.5f;
};

enum class CapsuleDirection2D { Vertical, Horizontal };
void from_json(const nlohmann::json& j, CapsuleDirection2D& d);
void to_json(nlohmann::json& j, const CapsuleDirection2D& d);

// A box with round ends: `size` is the whole outline; the ends are half circles across the
// shorter side, facing along `direction`.
class CapsuleCollider2D : public Collider2D {
public:
    Vec2 Size() const { return size; }
    void SetSize(Vec2 value);
    CapsuleDirection2D Direction() const { return direction; }
    void SetDirection(CapsuleDirection2D value);
    static void Reflect(Fields<CapsuleCollider2D>& f);

protected:
    void BuildShapes(ColliderShapes& out) const override;

private:
    Vec2 size{0.5f, 1.0f};
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
};

// A closed outline, convex or not (a concave one is cut into triangles); at least 3 points.
class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vec2>& Points() const { return points; }
    void SetPoints(std::vector<Vec2> value);
    static void Reflect(Fields<PolygonCollider2D>& f);

protected:
    void BuildShapes(ColliderShapes& out) const override;

private:
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// An open line of segments, solid from both sides; at least 2 points.
class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vec2>& Points() const { return points; }
    void SetPoints(std::vector<Vec2> value);
    static void Reflect(Fields<EdgeCollider2D>& f);

protected:
    void BuildShapes(ColliderShapes& out) const override;

private:
    std::vector<Vec2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

} // namespace hk
