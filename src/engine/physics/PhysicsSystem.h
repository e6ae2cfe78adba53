// PhysicsSystem: the physics layer's place in the frame. Owns the one Box2D world of every loaded
// scene, steps it after the components' FixedUpdate, keeps bodies and Transforms in step, breaks
// joints and delivers the step's contact reports.
//
// Each fixed step: Transforms moved by code teleport their bodies; joints waiting for a body are
// made; the world steps; poses are written back to the Transforms (parents before children); joints
// over their break limits break; then begin, stay, end, trigger enter and exit reports go out.
// Box2D callbacks only take notes: nothing touches the world from inside the step.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/physics/ContactReports.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Pose2D.h"

#include <box2d/box2d.h>
#include <memory>
#include <vector>

namespace hk {

class Collider2D;
class Joint2D;
class Rigidbody2D;
class Transform;

class PhysicsSystem : public EngineSystem, private b2ContactFilter, private b2DestructionListener {
public:
    static constexpr int VelocityIterations = 8;
    static constexpr int PositionIterations = 3;

    // With the project's settings (content/project.json).
    PhysicsSystem();
    explicit PhysicsSystem(const PhysicsSettings& settings);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The system components attach to (the last one made), or null.
    static PhysicsSystem* Current();

    void FixedStep(float dt) override;
    void AfterUpdate() override;
    void ComponentDestroyed(Component& component) override;
    void LayerChanged(GameObject& object) override;

    b2World& B2World() { return *world; }
    const b2World& B2World() const { return *world; }
    const PhysicsSettings& Settings() const { return settings; }
    void SetGravity(Vec2 gravity);
    void SetLayersCollide(int layerA, int layerB, bool collide);
    void SetIgnoreCollision(Collider2D& a, Collider2D& b, bool ignore);
    bool IgnoresCollision(const Collider2D& a, const Collider2D& b) const;

    int BodyCount() const { return static_cast<int>(bodies.size()); }
    int ContactPairCount() const { return reports.PairCount(); }
    int64_t StepCount() const { return steps; }

    // Component hooks (called by Rigidbody2D, Collider2D and Joint2D).
    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void AttachCollider(Collider2D& collider);
    void DetachCollider(Collider2D& collider);
    // The collider's memory is going: detach it and drop every reference to it.
    void ForgetCollider(Collider2D& collider);
    void AddJoint(Joint2D& joint);
    void RemoveJoint(Joint2D& joint);
    // Makes the joint in the world if both its bodies exist; otherwise it waits for them.
    void LinkJoint(Joint2D& joint);
    void UnlinkJoint(Joint2D& joint);
    // Teleports the body when code moved its Transform since the last write.
    void SyncBody(Rigidbody2D& body);
    // A body's pose or velocity is about to change outside the step.
    void BodyChanging() { reports.SettlePending(); }
    // A static body without shapes: the far end of joints to the world and of frozen axes.
    b2Body* WorldAnchor() const { return anchor; }

    const std::vector<Joint2D*>& Joints() const { return joints; }

    // Box2D joint user data: a Joint2D, or a body's frozen-axes joint (tagged in the low bit).
    static uintptr_t JointTag(Joint2D* joint) { return reinterpret_cast<uintptr_t>(joint); }
    static uintptr_t FreezeTag(Rigidbody2D* body) { return reinterpret_cast<uintptr_t>(body) | 1u; }

private:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}

    // The nearest body in the world on the collider's object or above it.
    static Rigidbody2D* CarrierOf(const Collider2D& collider);
    void SyncFromTransforms();
    void ApplyMoves(float dt);
    void EndMoves();
    void WritePoses();
    void BreakJoints(float dt);
    void Refilter(Collider2D& collider);
    void Refilter(b2Fixture& fixture);
    void FindRefilteredPairs();
    void AdoptColliders(GameObject& object, Rigidbody2D& body, bool isRoot);

    PhysicsSettings settings;
    std::unique_ptr<b2World> world;
    ContactReports reports;
    b2Body* anchor = nullptr;
    std::vector<Rigidbody2D*> bodies;           // enabled bodies, shallower objects first
    std::vector<Collider2D*> pinned;            // colliders on a static body of their own
    std::vector<Joint2D*> joints;               // enabled joints, linked or waiting
    std::vector<Joint2D*> breaking;             // reused by BreakJoints
    int64_t steps = 0;
    bool findPairs = false; // shapes were refiltered since the last step
};

} // namespace hk
