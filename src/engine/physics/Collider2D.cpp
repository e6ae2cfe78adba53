#include "engine/physics/Collider2D.h"

#include "engine/physics/ColliderShapes.h"
#include "engine/physics/ContactReports.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace hk {

namespace {

uint64_t nextHandle = 1;

std::unordered_map<uint64_t, Collider2D*>& Handles()
{
    static std::unordered_map<uint64_t, Collider2D*> handles;
    return handles;
}

} // namespace

void from_json(const nlohmann::json& j, PhysicsMaterial2D& m)
{
    if (!j.is_object()) throw std::runtime_error("expected {\"friction\": f, \"bounciness\": b}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "friction") {
            m.friction = it->get<float>();
        } else if (it.key() == "bounciness") {
            m.bounciness = it->get<float>();
        } else {
            throw std::runtime_error("unknown material key '" + it.key() + "'");
        }
    }
    if (m.friction < 0.0f) throw std::runtime_error("friction must not be negative");
    if (m.bounciness < 0.0f) throw std::runtime_error("bounciness must not be negative");
}

void to_json(nlohmann::json& j, const PhysicsMaterial2D& m) { j = {{"friction", m.friction}, {"bounciness", m.bounciness}}; }

void from_json(const nlohmann::json& j, CapsuleDirection2D& d)
{
    std::string name = j.get<std::string>();
    if (name == "Vertical") {
        d = CapsuleDirection2D::Vertical;
    } else if (name == "Horizontal") {
        d = CapsuleDirection2D::Horizontal;
    } else {
        throw std::runtime_error("unknown capsule direction '" + name + "' (Vertical or Horizontal)");
    }
}

void to_json(nlohmann::json& j, const CapsuleDirection2D& d) { j = d == CapsuleDirection2D::Vertical ? "Vertical" : "Horizontal"; }

// [Collision2D]

Collision2D::Collision2D(const Collision2D& other) { *this = other; }

Collision2D& Collision2D::operator=(const Collision2D& other)
{
    collider = other.collider;
    otherCollider = other.otherCollider;
    rigidbody = other.rigidbody;
    otherRigidbody = other.otherRigidbody;
    gameObject = other.gameObject;
    colliderHandle = other.colliderHandle;
    enabled = other.enabled;
    if (other.source) {
        // The live report's points go with the callback; its velocity is worth keeping.
        relativeVelocity = other.RelativeVelocity();
        contactCount = 0;
        contacts = nullptr;
    } else {
        relativeVelocity = other.relativeVelocity;
        contactCount = other.contactCount;
        contacts = other.contacts;
    }
    source = nullptr;
    resolved = true;
    return *this;
}

void Collision2D::Resolve() const
{
    if (resolved) return;
    resolved = true;
    if (!source) return;
    contactCount = source->PointCount(report);
    contacts = source->Points(report, side);
}

int Collision2D::ContactCount() const
{
    if (source && !resolved) return source->PointCount(report);
    return contactCount;
}

const ContactPoint2D& Collision2D::GetContact(int index) const
{
    Resolve();
    return contacts[index];
}

int Collision2D::GetContacts(std::span<ContactPoint2D> out) const
{
    Resolve();
    int n = std::min(contactCount, static_cast<int>(out.size()));
    for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] = contacts[i];
    return n;
}

Vec2 Collision2D::RelativeVelocity() const { return source ? source->Velocity(report, side) : relativeVelocity; }

void Collision2D::SetContacts(const ContactPoint2D* points, int count)
{
    source = nullptr;
    resolved = true;
    contacts = points;
    contactCount = count;
}

void Collision2D::SetRelativeVelocity(Vec2 v) { relativeVelocity = v; }

// [Receivers]

void Collider2D::GatherReceivers() const
{
    receivers.clear();
    receiverCallbacks = 0;
    receiversStamp = GameObject::StructureStamp();
    if (IsDestroyed()) return;
    auto gather = [this](const GameObject& object) {
        if (!object.activeInHierarchy()) return;
        for (const auto& c : object.Components()) {
            if (c->IsDestroyed() || !c->ContactListening()) continue;
            receivers.push_back({c.get(), c->ContactListening()});
            receiverCallbacks |= c->ContactListening();
        }
    };
    gather(gameObject());
    const Rigidbody2D* body = attachedRigidbody;
    if (body && !body->IsDestroyed() && &body->gameObject() != &gameObject()) gather(body->gameObject());
}

const std::vector<Collider2D::Receiver>& Collider2D::Receivers() const
{
    if (receiversStamp != GameObject::StructureStamp()) GatherReceivers();
    return receivers;
}

uint8_t Collider2D::ReceiverCallbacks() const
{
    if (receiversStamp != GameObject::StructureStamp()) GatherReceivers();
    return receiverCallbacks;
}

bool Collision2D::OtherExists() const
{
    Collider2D* c = Collider2D::FromHandle(colliderHandle);
    return c && !c->IsDestroyed() && !c->gameObject().IsDestroyed();
}

// [Collider2D]

Collider2D::Collider2D() : handle(nextHandle++) { Handles()[handle] = this; }

Collider2D::~Collider2D()
{
    Handles().erase(handle);
    // Freed without the system hearing of it (no world around): leave nothing behind.
    if (system) system->ForgetCollider(*this);
}

Collider2D* Collider2D::FromHandle(uint64_t h)
{
    auto it = Handles().find(h);
    return it == Handles().end() ? nullptr : it->second;
}

void Collider2D::OnEnable()
{
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->AttachCollider(*this);
}

void Collider2D::OnDisable()
{
    if (system) system->DetachCollider(*this);
}

void Collider2D::Rebuild()
{
    if (system && host) system->AttachCollider(*this);
}

void Collider2D::SetOffset(Vec2 value)
{
    if (value == offset) return;
    offset = value;
    Rebuild();
}

void Collider2D::SetTrigger(bool trigger)
{
    if (trigger == isTrigger) return;
    isTrigger = trigger;
    Rebuild();
}

void Collider2D::SetMaterial(const PhysicsMaterial2D& value)
{
    material = value;
    for (b2Fixture* f : fixtures) {
        f->SetFriction(value.friction);
        f->SetRestitution(value.bounciness);
    }
    // Contacts already touching mix the two surfaces once, when they begin: mix them again.
    if (host) {
        for (b2ContactEdge* e = host->GetContactList(); e; e = e->next) {
            b2Contact* c = e->contact;
            if (std::find(fixtures.begin(), fixtures.end(), c->GetFixtureA()) != fixtures.end() ||
                std::find(fixtures.begin(), fixtures.end(), c->GetFixtureB()) != fixtures.end()) {
                c->ResetFriction();
                c->ResetRestitution();
            }
        }
    }
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const
{
    b2Vec2 p(worldPoint.x, worldPoint.y);
    return std::any_of(fixtures.begin(), fixtures.end(), [&p](const b2Fixture* f) { return f->TestPoint(p); });
}

bool Collider2D::IsTouching(const Collider2D& other) const
{
    if (!host || !other.host) return false;
    for (b2ContactEdge* e = host->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        if (!c->IsTouching()) continue;
        auto* a = reinterpret_cast<const Collider2D*>(c->GetFixtureA()->GetUserData().pointer);
        auto* b = reinterpret_cast<const Collider2D*>(c->GetFixtureB()->GetUserData().pointer);
        if ((a == this && b == &other) || (a == &other && b == this)) return true;
    }
    return false;
}

// [Shapes]

void BoxCollider2D::SetSize(Vec2 value)
{
    if (value == size) return;
    size = value;
    Rebuild();
}

void BoxCollider2D::BuildShapes(ColliderShapes& out) const
{
    Vec2 h = size * 0.5f;
    Vec2 corners[4] = {offset + Vec2{-h.x, -h.y}, offset + Vec2{h.x, -h.y}, offset + Vec2{h.x, h.y}, offset + Vec2{-h.x, h.y}};
    out.AddConvex(corners);
}

void BoxCollider2D::Reflect(Fields<BoxCollider2D>& f)
{
    ReflectCommon(f);
    f.Field("size", &BoxCollider2D::size).Min(0).Max(1.0e4);
}

void CircleCollider2D::SetRadius(float value)
{
    if (value == radius) return;
    radius = value;
    Rebuild();
}

void CircleCollider2D::BuildShapes(ColliderShapes& out) const { out.AddCircle(offset, radius); }

void CircleCollider2D::Reflect(Fields<CircleCollider2D>& f)
{
    ReflectCommon(f);
    f.Field("radius", &CircleCollider2D::radius).Min(0).Max(1.0e4);
}

void CapsuleCollider2D::SetSize(Vec2 value)
{
    if (value == size) return;
    size = value;
    Rebuild();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D value)
{
    if (value == direction) return;
    direction = value;
    Rebuild();
}

void CapsuleCollider2D::BuildShapes(ColliderShapes& out) const
{
    // Box2D 2.4 has no capsule: a box between two circles makes the same outline.
    bool vertical = direction == CapsuleDirection2D::Vertical;
    float across = vertical ? size.x : size.y;
    float along = vertical ? size.y : size.x;
    float r = 0.5f * across;
    float half = 0.5f * std::max(0.0f, along - across); // from the centre to each circle's centre
    Vec2 axis = vertical ? Vec2{0.0f, 1.0f} : Vec2{1.0f, 0.0f};
    Vec2 side = vertical ? Vec2{1.0f, 0.0f} : Vec2{0.0f, 1.0f};
    if (half <= 0.0f) {
        out.AddCircle(offset, r);
        return;
    }
    out.AddCircle(offset + axis * half, r);
    out.AddCircle(offset - axis * half, r);
    Vec2 box[4] = {offset - axis * half - side * r, offset - axis * half + side * r, offset + axis * half + side * r,
                   offset + axis * half - side * r};
    out.AddConvex(box);
}

void CapsuleCollider2D::Reflect(Fields<CapsuleCollider2D>& f)
{
    ReflectCommon(f);
    f.Field("size", &CapsuleCollider2D::size).Min(0).Max(1.0e4);
    f.Field("direction", &CapsuleCollider2D::direction);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> value)
{
    points = std::move(value);
    Rebuild();
}

void PolygonCollider2D::BuildShapes(ColliderShapes& out) const
{
    std::vector<Vec2> moved(points);
    for (Vec2& p : moved) p += offset;
    out.AddOutline(moved);
}

void PolygonCollider2D::Reflect(Fields<PolygonCollider2D>& f)
{
    ReflectCommon(f);
    f.Field("points", &PolygonCollider2D::points).Min(-1.0e4).Max(1.0e4);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> value)
{
    points = std::move(value);
    Rebuild();
}

void EdgeCollider2D::BuildShapes(ColliderShapes& out) const
{
    if (points.size() < 2) {
        if (out.error.empty()) out.error = "an edge needs at least 2 points, got " + std::to_string(points.size());
        return;
    }
    // Separate two-sided segments: Box2D 2.4's chains collide from one side only.
    for (size_t i = 0; i + 1 < points.size(); ++i) out.AddEdge(points[i] + offset, points[i + 1] + offset);
}

void EdgeCollider2D::Reflect(Fields<EdgeCollider2D>& f)
{
    ReflectCommon(f);
    f.Field("points", &EdgeCollider2D::points).Min(-1.0e4).Max(1.0e4);
}

HK_REGISTER_COMPONENT(BoxCollider2D);
HK_REGISTER_COMPONENT(CircleCollider2D);
HK_REGISTER_COMPONENT(CapsuleCollider2D);
HK_REGISTER_COMPONENT(PolygonCollider2D);
HK_REGISTER_COMPONENT(EdgeCollider2D);

} // namespace hk
