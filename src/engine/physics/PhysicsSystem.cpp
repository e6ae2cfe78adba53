#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/Box2DBridge.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

namespace hk {

namespace {

PhysicsSystem* current = nullptr;

Pose2D TransformPose(const Transform& t) { return {t.Position(), t.Rotation()}; }

int Depth(const Transform& t)
{
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
    return d;
}

std::string ObjectPath(const GameObject& o)
{
    std::string path = o.name;
    for (const Transform* t = o.transform.Parent(); t; t = t->Parent()) path = t->gameObject.name + "/" + path;
    return o.scene().name + ": object '" + path + "'";
}

// Scene data is range-checked where it is read; what code computed out of range is mended here,
// with an error naming the object, instead of aborting in Box2D's checks of a body definition.
void MendBodyDef(b2BodyDef& def, const GameObject& o)
{
    constexpr float Far = 1.0e5f; // beyond this Box2D's broad phase has no precision left
    std::string bad;
    auto note = [&](const char* name) { bad += bad.empty() ? name : std::string(", ") + name; };
    auto ok = [](float v, float limit) { return std::isfinite(v) && std::fabs(v) <= limit; };
    if (!ok(def.position.x, Far) || !ok(def.position.y, Far)) {
        note("position");
        def.position.SetZero();
    }
    if (!ok(def.linearVelocity.x, 1.0e6f) || !ok(def.linearVelocity.y, 1.0e6f)) {
        note("velocity");
        def.linearVelocity.SetZero();
    }
    for (auto [v, name] : {std::pair{&def.angle, "rotation"}, {&def.angularVelocity, "angularVelocity"}, {&def.gravityScale, "gravityScale"}}) {
        if (ok(*v, 1.0e6f)) continue;
        note(name);
        *v = 0.0f;
    }
    for (auto [v, name] : {std::pair{&def.linearDamping, "linearDrag"}, {&def.angularDamping, "angularDrag"}}) {
        if (*v >= 0.0f && *v <= 1.0e6f) continue;
        note(name);
        *v = 0.0f;
    }
    if (!bad.empty()) Log::Error(ObjectPath(o) + ": body " + bad + " out of range, set to 0");
}

} // namespace

PhysicsSystem::PhysicsSystem() : PhysicsSystem(LoadProjectPhysicsSettings()) {}

PhysicsSystem::PhysicsSystem(const PhysicsSettings& s) : settings(s)
{
    world = std::make_unique<b2World>(B2(settings.gravity));
    world->SetContactListener(&reports);
    world->SetContactFilter(this);
    world->SetDestructionListener(this);
    b2BodyDef def;
    anchor = world->CreateBody(&def);
    current = this;
}

PhysicsSystem::~PhysicsSystem()
{
    // Components may outlive the system (a test world cleared after it): cut every tie first.
    for (Rigidbody2D* rb : bodies) {
        rb->body = nullptr;
        rb->freezeJoint = nullptr;
        rb->system = nullptr;
        rb->colliders.clear();
    }
    for (Joint2D* j : joints) {
        j->joint = nullptr;
        j->system = nullptr;
    }
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            if (Collider2D* c = ColliderOf(f)) {
                c->fixtures.clear();
                c->host = nullptr;
                c->ownStatic = nullptr;
                c->attachedRigidbody = nullptr;
                c->system = nullptr;
                c->pairs.clear();
                c->ignored.clear();
            }
        }
    }
    world->SetContactListener(nullptr);
    world->SetDestructionListener(nullptr);
    world.reset();
    if (current == this) current = nullptr;
    if (World::Exists()) World::Get().RemoveSystem(this);
}

PhysicsSystem* PhysicsSystem::Current() { return current; }

// [Bodies]

void PhysicsSystem::AddBody(Rigidbody2D& rb)
{
    if (rb.body) return;
    Transform& t = rb.transform();
    b2BodyDef def;
    switch (rb.bodyType) {
    case RigidbodyType2D::Dynamic: def.type = b2_dynamicBody; break;
    case RigidbodyType2D::Kinematic: def.type = b2_kinematicBody; break;
    case RigidbodyType2D::Static: def.type = b2_staticBody; break;
    }
    def.position = B2(t.Position());
    def.angle = t.Rotation() * Deg2Rad;
    def.linearVelocity = B2(rb.velocity);
    def.angularVelocity = rb.angularVelocity * Deg2Rad;
    def.linearDamping = rb.linearDrag;
    def.angularDamping = rb.angularDrag;
    def.gravityScale = rb.gravityScale;
    def.bullet = rb.bullet;
    def.enabled = rb.simulated;
    def.allowSleep = rb.allowSleep;
    def.fixedRotation = HasAny(rb.constraints, RigidbodyConstraints2D::FreezeRotation);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    MendBodyDef(def, rb.gameObject());
    rb.body = world->CreateBody(&def);
    rb.system = this;
    rb.depth = Depth(t);
    rb.ResetPoses();
    auto at = std::upper_bound(bodies.begin(), bodies.end(), rb.depth, [](int d, const Rigidbody2D* b) { return d < b->depth; });
    bodies.insert(at, &rb);

    // Colliders already in the world on this object or below it now move with this body.
    AdoptColliders(rb.gameObject(), rb, true);
    rb.ApplyConstraints();
    for (Joint2D* j : joints) {
        if (!j->joint && (j->AttachedRigidbody() == &rb || j->connectedBody == &rb)) LinkJoint(*j);
    }
}

void PhysicsSystem::AdoptColliders(GameObject& object, Rigidbody2D& rb, bool isRoot)
{
    if (!isRoot) {
        // A body further down carries its own part of the tree.
        Rigidbody2D* other = object.GetComponent<Rigidbody2D>();
        if (other && other->body) return;
    }
    std::vector<Collider2D*> found;
    object.GetComponents(found);
    for (Collider2D* c : found) {
        if (c->IsActiveAndEnabled() && c->attachedRigidbody != &rb) AttachCollider(*c);
    }
    for (Transform* child : object.transform.Children()) AdoptColliders(child->gameObject, rb, false);
}

void PhysicsSystem::RemoveBody(Rigidbody2D& rb)
{
    if (!rb.body) return;
    std::vector<Collider2D*> carried;
    carried.swap(rb.colliders);
    b2Body* body = rb.body;
    rb.body = nullptr;
    // Box2D ends the touching contacts (their exits are reported) and takes the fixtures and
    // joints along; the joints hear of it in SayGoodbye.
    world->DestroyBody(body);
    rb.freezeJoint = nullptr;
    std::erase(bodies, &rb);
    for (Collider2D* c : carried) {
        c->fixtures.clear();
        c->host = nullptr;
        c->attachedRigidbody = nullptr;
    }
    // Colliders that stay in the world fall back to the next body up, or to the world.
    for (Collider2D* c : carried) {
        if (c->IsActiveAndEnabled() && c->gameObject().activeInHierarchy()) AttachCollider(*c);
    }
}

void PhysicsSystem::SyncBody(Rigidbody2D& rb)
{
    if (!rb.body) return;
    Pose2D now = TransformPose(rb.transform());
    if (now == rb.written) return;
    BodyChanging();
    rb.body->SetTransform(B2(now.position), now.rotation * Deg2Rad);
    rb.body->SetAwake(true);
    rb.written = now;
    rb.current = now;
    rb.previous = now;
}

void PhysicsSystem::SyncFromTransforms()
{
    for (Rigidbody2D* rb : bodies) SyncBody(*rb);
    for (Collider2D* c : pinned) {
        Pose2D now = TransformPose(c->transform());
        if (now == c->staticPose) continue;
        c->ownStatic->SetTransform(B2(now.position), now.rotation * Deg2Rad);
        c->staticPose = now;
    }
}

void PhysicsSystem::ApplyMoves(float dt)
{
    for (Rigidbody2D* rb : bodies) {
        if (!rb->body || !(rb->moveQueued || rb->moveRotationQueued)) continue;
        rb->savedVelocity = ToVec(rb->body->GetLinearVelocity());
        rb->savedAngularVelocity = rb->body->GetAngularVelocity();
        if (rb->moveQueued) rb->body->SetLinearVelocity(B2((rb->moveTarget.position - ToVec(rb->body->GetPosition())) / dt));
        if (rb->moveRotationQueued) {
            rb->body->SetAngularVelocity((rb->moveTarget.rotation * Deg2Rad - rb->body->GetAngle()) / dt);
        }
        rb->body->SetAwake(true);
    }
}

void PhysicsSystem::EndMoves()
{
    for (Rigidbody2D* rb : bodies) {
        if (!(rb->moveQueued || rb->moveRotationQueued)) continue;
        if (rb->body) {
            if (rb->moveQueued) rb->body->SetLinearVelocity(B2(rb->savedVelocity));
            if (rb->moveRotationQueued) rb->body->SetAngularVelocity(rb->savedAngularVelocity);
        }
        rb->moveQueued = false;
        rb->moveRotationQueued = false;
    }
}

void PhysicsSystem::WritePoses()
{
    // Parents first: a child's world pose is set through its parent's new pose.
    for (Rigidbody2D* rb : bodies) {
        b2Body* b = rb->body;
        if (!b || b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
        rb->previous = rb->current;
        if (!b->IsAwake()) continue;
        rb->current = {ToVec(b->GetPosition()), b->GetAngle() * Rad2Deg};
        Transform& t = rb->transform();
        t.SetPosition(rb->current.position);
        t.SetRotation(rb->current.rotation);
        rb->written = TransformPose(t);
    }
}

// [Colliders]

Rigidbody2D* PhysicsSystem::CarrierOf(const Collider2D& c)
{
    for (const Transform* t = &c.transform(); t; t = t->Parent()) {
        for (const auto& comp : t->gameObject.Components()) {
            auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
            if (rb && rb->body && !rb->IsDestroyed()) return rb;
        }
    }
    return nullptr;
}

void PhysicsSystem::AttachCollider(Collider2D& c)
{
    DetachCollider(c);
    GameObject::StructureChanged(); // its reports may go to another body's object now
    c.system = this;
    Rigidbody2D* rb = CarrierOf(c);
    b2Body* host;
    if (rb) {
        SyncBody(*rb);
        host = rb->body;
        rb->colliders.push_back(&c);
    } else {
        Pose2D pose = TransformPose(c.transform());
        b2BodyDef def;
        def.position = B2(pose.position);
        def.angle = pose.rotation * Deg2Rad;
        MendBodyDef(def, c.gameObject());
        host = world->CreateBody(&def);
        c.ownStatic = host;
        c.staticPose = pose;
        pinned.push_back(&c);
    }
    c.host = host;
    c.attachedRigidbody = rb;

    ColliderShapes shapes(c.transform(), host->GetTransform());
    c.BuildShapes(shapes);
    if (!shapes.error.empty()) Log::Error(ObjectPath(c.gameObject()) + ": " + c.TypeName() + ": " + shapes.error);
    b2FixtureDef fd;
    fd.density = 1.0f; // the body's mass is scaled to its authored value afterwards
    fd.friction = c.material.friction;
    fd.restitution = c.material.bounciness;
    fd.isSensor = c.isTrigger;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    auto add = [&](const b2Shape& shape) {
        fd.shape = &shape;
        c.fixtures.push_back(host->CreateFixture(&fd));
    };
    for (const auto& s : shapes.circles) add(s);
    for (const auto& s : shapes.polygons) add(s);
    for (const auto& s : shapes.edges) add(s);
    if (rb) rb->ApplyMass();
}

void PhysicsSystem::DetachCollider(Collider2D& c)
{
    if (!c.host) return;
    // Destroying a fixture ends its touching contacts at once: the exits are reported later.
    for (b2Fixture* f : c.fixtures) c.host->DestroyFixture(f);
    c.fixtures.clear();
    if (c.ownStatic) {
        world->DestroyBody(c.ownStatic);
        c.ownStatic = nullptr;
        std::erase(pinned, &c);
    }
    Rigidbody2D* rb = c.attachedRigidbody;
    c.host = nullptr;
    c.attachedRigidbody = nullptr;
    GameObject::StructureChanged();
    if (rb) {
        std::erase(rb->colliders, &c);
        rb->ApplyMass();
    }
}

void PhysicsSystem::ForgetCollider(Collider2D& c)
{
    DetachCollider(c);
    reports.Forget(c);
    for (Collider2D* other : c.ignored) std::erase(other->ignored, &c);
    c.ignored.clear();
    c.system = nullptr;
}

void PhysicsSystem::Refilter(Collider2D& c)
{
    for (b2Fixture* f : c.fixtures) Refilter(*f);
}

void PhysicsSystem::Refilter(b2Fixture& f)
{
    f.Refilter();
    // A sleeping body's new contacts are not looked at until it wakes.
    f.GetBody()->SetAwake(true);
    findPairs = true;
}

void PhysicsSystem::FindRefilteredPairs()
{
    if (!findPairs) return;
    findPairs = false;
    // Box2D pairs refiltered shapes only at the end of the next step, so a collision switched on
    // would begin a step late; pairing them now lets it begin in the very next step, as the end
    // of a collision switched off does. Outside the step, so the world may change.
    const_cast<b2ContactManager&>(world->GetContactManager()).FindNewContacts();
}

bool PhysicsSystem::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    Collider2D* a = ColliderOf(fixtureA);
    Collider2D* b = ColliderOf(fixtureB);
    if (!a || !b) return true;
    if (!settings.LayersCollide(a->gameObject().Layer(), b->gameObject().Layer())) return false;
    if (!a->ignored.empty() && std::find(a->ignored.begin(), a->ignored.end(), b) != a->ignored.end()) return false;
    return true;
}

void PhysicsSystem::LayerChanged(GameObject& object)
{
    std::vector<Collider2D*> found;
    object.GetComponents(found);
    for (Collider2D* c : found) Refilter(*c);
}

void PhysicsSystem::SetGravity(Vec2 gravity)
{
    settings.gravity = gravity;
    world->SetGravity(B2(gravity));
    // Resting bodies sleep through a change of gravity otherwise.
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
    }
}

void PhysicsSystem::SetLayersCollide(int layerA, int layerB, bool collide)
{
    if (settings.LayersCollide(layerA, layerB) == collide) return;
    settings.SetLayersCollide(layerA, layerB, collide);
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            Collider2D* c = ColliderOf(f);
            int layer = c ? c->gameObject().Layer() : -1;
            if (layer == layerA || layer == layerB) Refilter(*f);
        }
    }
}

void PhysicsSystem::SetIgnoreCollision(Collider2D& a, Collider2D& b, bool ignore)
{
    if (&a == &b) return;
    if (IgnoresCollision(a, b) == ignore) return;
    if (ignore) {
        a.ignored.push_back(&b);
        b.ignored.push_back(&a);
    } else {
        std::erase(a.ignored, &b);
        std::erase(b.ignored, &a);
    }
    // Existing contacts between them are dropped, and new ones looked for, at the next step.
    Refilter(a);
    Refilter(b);
    // So that either one's end clears the tie on the other.
    a.system = this;
    b.system = this;
}

bool PhysicsSystem::IgnoresCollision(const Collider2D& a, const Collider2D& b) const
{
    return std::find(a.ignored.begin(), a.ignored.end(), &b) != a.ignored.end();
}

// [Joints]

void PhysicsSystem::AddJoint(Joint2D& j)
{
    j.system = this;
    if (std::find(joints.begin(), joints.end(), &j) == joints.end()) joints.push_back(&j);
    LinkJoint(j);
}

void PhysicsSystem::RemoveJoint(Joint2D& j)
{
    UnlinkJoint(j);
    std::erase(joints, &j);
}

void PhysicsSystem::UnlinkJoint(Joint2D& j)
{
    if (!j.joint) return;
    world->DestroyJoint(j.joint);
    j.joint = nullptr;
}

void PhysicsSystem::LinkJoint(Joint2D& j)
{
    if (j.joint || !j.IsActiveAndEnabled()) return;
    Rigidbody2D* own = j.AttachedRigidbody();
    Rigidbody2D* other = j.connectedBody;
    if (!own) {
        Log::Error(ObjectPath(j.gameObject()) + ": " + j.TypeName() + ": needs a Rigidbody2D on the same object");
        return;
    }
    if (!own->body || (other && !other->body)) return; // made when both bodies are in the world
    if (other == own) {
        Log::Error(ObjectPath(j.gameObject()) + ": " + j.TypeName() + ": connectedBody is its own body");
        return;
    }
    SyncBody(*own);
    if (other) SyncBody(*other);
    Vec2 ownAnchor = j.transform().TransformPoint(j.anchor);
    Vec2 connectedAnchor;
    if (j.autoConfigureConnectedAnchor) {
        connectedAnchor = ownAnchor;
        j.connectedAnchor = other ? other->transform().InverseTransformPoint(ownAnchor) : ownAnchor;
    } else {
        connectedAnchor = other ? other->transform().TransformPoint(j.connectedAnchor) : j.connectedAnchor;
    }
    Joint2D::Link link{world.get(), own->body, other ? other->body : anchor, ownAnchor, connectedAnchor};
    j.joint = j.Create(link);
    if (j.joint) j.joint->GetUserData().pointer = JointTag(&j);
}

void PhysicsSystem::SayGoodbye(b2Joint* joint)
{
    uintptr_t tag = joint->GetUserData().pointer;
    if (tag & 1u) {
        reinterpret_cast<Rigidbody2D*>(tag & ~uintptr_t{1})->freezeJoint = nullptr;
    } else if (tag) {
        // Its body left the world: it is made again when both bodies are back.
        reinterpret_cast<Joint2D*>(tag)->joint = nullptr;
    }
}

void PhysicsSystem::BreakJoints(float dt)
{
    float invDt = 1.0f / dt;
    breaking.clear();
    for (Joint2D* j : joints) {
        if (!j->joint || (std::isinf(j->breakForce) && std::isinf(j->breakTorque))) continue;
        float force = j->joint->GetReactionForce(invDt).Length();
        float torque = std::fabs(j->joint->GetReactionTorque(invDt));
        if (force > j->breakForce || torque > j->breakTorque) breaking.push_back(j);
    }
    for (Joint2D* j : breaking) {
        if (!j->joint) continue; // an earlier break's callee removed it
        j->breakingForce = ToVec(j->joint->GetReactionForce(invDt));
        j->breakingTorque = j->joint->GetReactionTorque(invDt);
        j->broken = true;
        UnlinkJoint(*j);
        GameObject& o = j->gameObject();
        const auto& components = o.Components();
        size_t count = components.size();
        for (size_t i = 0; i < count && i < components.size(); ++i) {
            Component* c = components[i].get();
            if (!c->IsDestroyed()) c->OnJointBreak(*j);
        }
        World::Destroy(j);
    }
}

// [Frame]

void PhysicsSystem::FixedStep(float dt)
{
    SyncFromTransforms();
    FindRefilteredPairs();
    for (size_t i = 0; i < joints.size(); ++i) {
        if (!joints[i]->joint) LinkJoint(*joints[i]);
    }
    ApplyMoves(dt);
    world->Step(dt, VelocityIterations, PositionIterations);
    ++steps;
    EndMoves();
    WritePoses();
    BreakJoints(dt);
    reports.DeliverStep();
}

void PhysicsSystem::AfterUpdate() { reports.DeliverEnds(); }

void PhysicsSystem::ComponentDestroyed(Component& component)
{
    if (auto* c = dynamic_cast<Collider2D*>(&component)) {
        ForgetCollider(*c);
    } else if (auto* rb = dynamic_cast<Rigidbody2D*>(&component)) {
        RemoveBody(*rb);
        rb->system = nullptr;
        // Joints held to it now hold to the world (made again at the next step).
        for (Joint2D* j : joints) {
            if (j->connectedBody == rb) j->connectedBody = nullptr;
        }
    } else if (auto* j = dynamic_cast<Joint2D*>(&component)) {
        RemoveJoint(*j);
        j->system = nullptr;
    }
}

HK_REGISTER_SYSTEM(PhysicsSystem);

} // namespace hk
