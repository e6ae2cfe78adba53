#include "engine/physics/Rigidbody2D.h"

#include "engine/physics/Box2DBridge.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"

#include <box2d/box2d.h>
#include <cmath>
#include <stdexcept>

namespace hk {

namespace {

constexpr float MinMass = 0.0001f; // kilograms; Box2D needs a positive mass for a dynamic body

template <class E, size_t N>
E EnumFromName(const nlohmann::json& j, const std::pair<E, const char*> (&names)[N], const char* what)
{
    std::string name = j.get<std::string>();
    for (const auto& [value, text] : names) {
        if (name == text) return value;
    }
    std::string known;
    for (const auto& [value, text] : names) known += std::string(known.empty() ? "" : ", ") + text;
    throw std::runtime_error("unknown " + std::string(what) + " '" + name + "' (" + known + ")");
}

template <class E, size_t N>
const char* EnumName(E e, const std::pair<E, const char*> (&names)[N])
{
    for (const auto& [value, text] : names) {
        if (value == e) return text;
    }
    return "";
}

constexpr std::pair<RigidbodyType2D, const char*> BodyTypeNames[] = {
    {RigidbodyType2D::Dynamic, "Dynamic"}, {RigidbodyType2D::Kinematic, "Kinematic"}, {RigidbodyType2D::Static, "Static"}};
constexpr std::pair<RigidbodyInterpolation2D, const char*> InterpolationNames[] = {
    {RigidbodyInterpolation2D::None, "None"}, {RigidbodyInterpolation2D::Interpolate, "Interpolate"}};
constexpr std::pair<RigidbodyConstraints2D, const char*> ConstraintNames[] = {
    {RigidbodyConstraints2D::None, "None"},
    {RigidbodyConstraints2D::FreezePositionX, "FreezePositionX"},
    {RigidbodyConstraints2D::FreezePositionY, "FreezePositionY"},
    {RigidbodyConstraints2D::FreezePosition, "FreezePosition"},
    {RigidbodyConstraints2D::FreezeRotation, "FreezeRotation"},
    {RigidbodyConstraints2D::FreezeAll, "FreezeAll"}};

b2BodyType B2Type(RigidbodyType2D t)
{
    switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
    }
    return b2_dynamicBody;
}

} // namespace

void from_json(const nlohmann::json& j, RigidbodyType2D& t) { t = EnumFromName(j, BodyTypeNames, "body type"); }
void to_json(nlohmann::json& j, const RigidbodyType2D& t) { j = EnumName(t, BodyTypeNames); }
void from_json(const nlohmann::json& j, RigidbodyInterpolation2D& t) { t = EnumFromName(j, InterpolationNames, "interpolation"); }
void to_json(nlohmann::json& j, const RigidbodyInterpolation2D& t) { j = EnumName(t, InterpolationNames); }

void from_json(const nlohmann::json& j, RigidbodyConstraints2D& c)
{
    if (j.is_number_unsigned() || j.is_number_integer()) {
        uint32_t v = j.get<uint32_t>();
        if (v > static_cast<uint32_t>(RigidbodyConstraints2D::FreezeAll)) throw std::runtime_error("constraints above 7");
        c = static_cast<RigidbodyConstraints2D>(v);
    } else if (j.is_array()) {
        c = RigidbodyConstraints2D::None;
        for (const auto& name : j) c = c | EnumFromName(name, ConstraintNames, "constraint");
    } else {
        c = EnumFromName(j, ConstraintNames, "constraint");
    }
}

void to_json(nlohmann::json& j, const RigidbodyConstraints2D& c) { j = static_cast<uint32_t>(c); }

Rigidbody2D::Rigidbody2D() = default;

Rigidbody2D::~Rigidbody2D()
{
    if (system) system->RemoveBody(*this);
}

void Rigidbody2D::Reflect(Fields<Rigidbody2D>& f)
{
    f.Field("bodyType", &Rigidbody2D::bodyType);
    f.Field("mass", &Rigidbody2D::mass).Min(0).Max(1.0e5);
    f.Field("linearDrag", &Rigidbody2D::linearDrag).Min(0);
    f.Field("angularDrag", &Rigidbody2D::angularDrag).Min(0);
    f.Field("gravityScale", &Rigidbody2D::gravityScale);
    f.Field("constraints", &Rigidbody2D::constraints);
    f.Field("bullet", &Rigidbody2D::bullet);
    f.Field("simulated", &Rigidbody2D::simulated);
    f.Field("allowSleep", &Rigidbody2D::allowSleep);
    f.Field("interpolation", &Rigidbody2D::interpolation);
    f.Field("velocity", &Rigidbody2D::velocity);
    f.Field("angularVelocity", &Rigidbody2D::angularVelocity);
}

void Rigidbody2D::OnEnable()
{
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->AddBody(*this);
}

void Rigidbody2D::OnDisable()
{
    if (system) {
        // Keep what the body was doing, for when it comes back.
        if (body) {
            velocity = ToVec(body->GetLinearVelocity());
            angularVelocity = body->GetAngularVelocity() * Rad2Deg;
        }
        system->RemoveBody(*this);
    }
}

void Rigidbody2D::ApplyMass()
{
    if (!body || body->GetType() != b2_dynamicBody) return;
    // Shapes carry density 1, so Box2D's mass is their area: scale it to the wanted mass, which
    // keeps the centre of mass and the shape of the inertia.
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    float m = std::max(mass, MinMass);
    bool hasArea = false;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData fm;
        f->GetMassData(&fm);
        hasArea = hasArea || fm.mass > 0.0f;
    }
    if (hasArea && md.mass > 0.0f) {
        float k = m / md.mass;
        md.mass = m;
        md.I *= k;
    } else {
        md.mass = m;
        md.center.SetZero();
        md.I = 0.0f; // a body of points and lines: nothing to turn it by
    }
    body->SetMassData(&md);
}

void Rigidbody2D::ApplyConstraints()
{
    if (!body) return;
    b2World* world = body->GetWorld();
    if (freezeJoint) {
        world->DestroyJoint(freezeJoint);
        freezeJoint = nullptr;
    }
    body->SetFixedRotation(HasAny(constraints, RigidbodyConstraints2D::FreezeRotation));
    bool fx = HasAny(constraints, RigidbodyConstraints2D::FreezePositionX);
    bool fy = HasAny(constraints, RigidbodyConstraints2D::FreezePositionY);
    if ((fx || fy) && system) {
        // Box2D has no frozen axes: hold the body on a line (a wheel joint without a spring) or a
        // point (a hinge) of the world, where it stands now.
        b2Body* anchor = system->WorldAnchor();
        b2Vec2 at = body->GetWorldCenter();
        if (fx && fy) {
            b2RevoluteJointDef def;
            def.Initialize(anchor, body, at);
            def.collideConnected = true;
            freezeJoint = world->CreateJoint(&def);
        } else {
            b2WheelJointDef def;
            def.Initialize(anchor, body, at, fx ? b2Vec2(0.0f, 1.0f) : b2Vec2(1.0f, 0.0f));
            def.stiffness = 0.0f;
            def.damping = 0.0f;
            def.collideConnected = true;
            freezeJoint = world->CreateJoint(&def);
        }
        freezeJoint->GetUserData().pointer = PhysicsSystem::FreezeTag(this);
    }
    ApplyMass(); // SetFixedRotation recomputed the mass from the shapes
}

void Rigidbody2D::ResetPoses()
{
    current = {transform().Position(), transform().Rotation()};
    previous = current;
    written = current;
}

void Rigidbody2D::BeforeChange()
{
    if (system) system->BodyChanging();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type)
{
    if (type == bodyType) return;
    bodyType = type;
    if (!body) return;
    BeforeChange();
    body->SetType(B2Type(type));
    ApplyConstraints();
}

void Rigidbody2D::SetMass(float kilograms)
{
    mass = kilograms;
    ApplyMass();
}

float Rigidbody2D::Inertia() const { return body ? body->GetInertia() - body->GetMass() * body->GetLocalCenter().LengthSquared() : 0.0f; }

Vec2 Rigidbody2D::WorldCenterOfMass() const { return body ? ToVec(body->GetWorldCenter()) : transform().Position(); }

void Rigidbody2D::SetLinearDrag(float drag)
{
    linearDrag = drag;
    if (body) body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag)
{
    angularDrag = drag;
    if (body) body->SetAngularDamping(drag);
}

void Rigidbody2D::SetGravityScale(float scale)
{
    gravityScale = scale;
    if (body) {
        body->SetGravityScale(scale);
        body->SetAwake(true);
    }
}

Vec2 Rigidbody2D::Position() const { return body ? ToVec(body->GetPosition()) : transform().Position(); }

float Rigidbody2D::Rotation() const { return body ? body->GetAngle() * Rad2Deg : transform().Rotation(); }

void Rigidbody2D::SetPosition(Vec2 position)
{
    if (!body) {
        transform().SetPosition(position);
        return;
    }
    if (system) system->SyncBody(*this);
    BeforeChange();
    body->SetTransform(B2(position), body->GetAngle());
    body->SetAwake(true);
    current.position = position;
    previous = current;
}

void Rigidbody2D::SetRotation(float degrees)
{
    if (!body) {
        transform().SetRotation(degrees);
        return;
    }
    if (system) system->SyncBody(*this);
    BeforeChange();
    body->SetTransform(body->GetPosition(), degrees * Deg2Rad);
    body->SetAwake(true);
    current.rotation = degrees;
    previous = current;
}

void Rigidbody2D::MovePosition(Vec2 position)
{
    moveTarget.position = position;
    moveQueued = true;
}

void Rigidbody2D::MoveRotation(float degrees)
{
    moveTarget.rotation = degrees;
    moveRotationQueued = true;
}

Vec2 Rigidbody2D::Velocity() const { return body ? ToVec(body->GetLinearVelocity()) : velocity; }

void Rigidbody2D::SetVelocity(Vec2 v)
{
    velocity = v;
    if (!body) return;
    BeforeChange();
    body->SetLinearVelocity(B2(v));
}

float Rigidbody2D::AngularVelocity() const { return body ? body->GetAngularVelocity() * Rad2Deg : angularVelocity; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond)
{
    angularVelocity = degreesPerSecond;
    if (!body) return;
    BeforeChange();
    body->SetAngularVelocity(degreesPerSecond * Deg2Rad);
}

Vec2 Rigidbody2D::GetPointVelocity(Vec2 worldPoint) const
{
    return body ? ToVec(body->GetLinearVelocityFromWorldPoint(B2(worldPoint))) : velocity;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode)
{
    if (!body || force == Vec2{}) return;
    if (mode == ForceMode2D::Impulse) {
        BeforeChange();
        body->ApplyLinearImpulseToCenter(B2(force), true);
    } else {
        body->ApplyForceToCenter(B2(force), true);
    }
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode)
{
    if (!body || force == Vec2{}) return;
    if (mode == ForceMode2D::Impulse) {
        BeforeChange();
        body->ApplyLinearImpulse(B2(force), B2(worldPoint), true);
    } else {
        body->ApplyForce(B2(force), B2(worldPoint), true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode)
{
    if (!body || torque == 0.0f) return;
    if (mode == ForceMode2D::Impulse) {
        BeforeChange();
        body->ApplyAngularImpulse(torque, true);
    } else {
        body->ApplyTorque(torque, true);
    }
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D flags)
{
    if (flags == constraints) return;
    constraints = flags;
    if (body) {
        BeforeChange(); // freezing a turn stops the spin
        ApplyConstraints();
        body->SetAwake(true);
    }
}

void Rigidbody2D::SetBullet(bool on)
{
    bullet = on;
    if (body) body->SetBullet(on);
}

void Rigidbody2D::SetSimulated(bool on)
{
    simulated = on;
    if (body) body->SetEnabled(on);
}

bool Rigidbody2D::IsAwake() const { return body && body->IsAwake(); }

void Rigidbody2D::WakeUp()
{
    if (body) body->SetAwake(true);
}

void Rigidbody2D::Sleep()
{
    if (!body) return;
    BeforeChange(); // a sleeping body stands still
    body->SetAwake(false);
}

Vec2 Rigidbody2D::InterpolatedPosition(float alpha) const
{
    if (interpolation == RigidbodyInterpolation2D::None) return current.position;
    return Lerp(previous.position, current.position, std::clamp(alpha, 0.0f, 1.0f));
}

float Rigidbody2D::InterpolatedRotation(float alpha) const
{
    if (interpolation == RigidbodyInterpolation2D::None) return current.rotation;
    return Lerp(previous.rotation, current.rotation, std::clamp(alpha, 0.0f, 1.0f));
}

void Rigidbody2D::InterpolatePose(Vec2& position, float& degrees, float alpha) const
{
    if (interpolation == RigidbodyInterpolation2D::None || !body) return;
    // Code moved the object since the step: it is drawn where it was put, not smeared back.
    if (transform().Position() != written.position || transform().Rotation() != written.rotation) return;
    float turn = InterpolatedRotation(alpha) - current.rotation;
    position = InterpolatedPosition(alpha) + Rotate(position - current.position, turn);
    degrees += turn;
}

bool Rigidbody2D::IsTouching(const Collider2D& other) const
{
    for (const Collider2D* c : colliders) {
        if (c->IsTouching(other)) return true;
    }
    return false;
}

HK_REGISTER_COMPONENT(Rigidbody2D);

} // namespace hk
