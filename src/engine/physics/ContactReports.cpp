#include "engine/physics/ContactReports.h"

#include "engine/physics/Box2DBridge.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>

namespace hk {

namespace {

// Velocity of b's material minus a's at `point`.
Vec2 RelativeVelocity(const b2Body* a, const b2Body* b, const b2Vec2& point)
{
    return ToVec(b->GetLinearVelocityFromWorldPoint(point) - a->GetLinearVelocityFromWorldPoint(point));
}

// The components that hear about a collider's contacts (Collider2D::Receivers): every one not
// destroyed, enabled or not, as Unity does, so that a disabled behaviour can be switched on by
// what touches it. Those that never overrode the callback are passed over.
template <class Call>
void CallReceivers(const Collider2D& self, uint8_t callback, Call&& call)
{
    if (!(self.ReceiverCallbacks() & callback)) return;
    const std::vector<Collider2D::Receiver>& receivers = self.Receivers();
    size_t count = receivers.size(); // components added by a callee are not called this time
    for (size_t i = 0; i < count && i < receivers.size(); ++i) {
        // The bits were taken as gathered: a component that stops listening has them gathered again.
        const Collider2D::Receiver& r = receivers[i];
        if ((r.callbacks & callback) && !r.component->IsDestroyed()) call(*r.component);
    }
}

// The callbacks that the receivers of a collider's reports may want.
uint8_t ListenersOf(const Collider2D* c) { return c ? c->ReceiverCallbacks() : 0; }

} // namespace

int ContactReports::FindPair(Collider2D* a, Collider2D* b, bool trigger) const
{
    // The shorter list: a floor touches many bodies, each body only a few things.
    const std::vector<int>& list = a->pairs.size() <= b->pairs.size() ? a->pairs : b->pairs;
    for (int index : list) {
        const Pair& p = pairs[static_cast<size_t>(index)];
        if (p.trigger == trigger && ((p.a == a && p.b == b) || (p.a == b && p.b == a))) return index;
    }
    return -1;
}

int ContactReports::AddPair(Collider2D* a, Collider2D* b, bool trigger)
{
    int index;
    if (!freePairs.empty()) {
        index = freePairs.back();
        freePairs.pop_back();
    } else {
        index = static_cast<int>(pairs.size());
        pairs.emplace_back();
    }
    Pair& p = pairs[static_cast<size_t>(index)];
    p = Pair{};
    p.a = a;
    p.b = b;
    p.trigger = trigger;
    p.live = true;
    a->pairs.push_back(index);
    b->pairs.push_back(index);
    return index;
}

void ContactReports::ReleasePair(int index)
{
    Pair& p = pairs[static_cast<size_t>(index)];
    if (!p.live) return;
    if (p.a) std::erase(p.a->pairs, index);
    if (p.b) std::erase(p.b->pairs, index);
    p = Pair{};
    freePairs.push_back(index);
}

void ContactReports::BeginContact(b2Contact* contact)
{
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    int index = FindPair(a, b, trigger);
    if (index < 0) index = AddPair(a, b, trigger);
    Pair& p = pairs[static_cast<size_t>(index)];
    if (p.touching == 0 && !trigger) {
        // The velocities before the solver answers the impact, seen in the pair's own order.
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        b2Vec2 at = contact->GetManifold()->pointCount > 0 ? wm.points[0] : contact->GetFixtureB()->GetBody()->GetPosition();
        const b2Body* bodyA = contact->GetFixtureA()->GetBody();
        const b2Body* bodyB = contact->GetFixtureB()->GetBody();
        Vec2 v = RelativeVelocity(bodyA, bodyB, at);
        p.beginVelocity = ColliderOf(contact->GetFixtureA()) == p.a ? v : -v;
    }
    ++p.touching;
    if (p.contactCount < MaxPairContacts) p.contacts[p.contactCount++] = contact;
}

void ContactReports::EndContact(b2Contact* contact)
{
    // A callee is ending a contact that a report still to be told may read.
    SettlePending();
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    int index = FindPair(a, b, trigger);
    if (index < 0) {
        // A fixture's trigger flag changed while touching: the pair is filed under the other kind.
        index = FindPair(a, b, !trigger);
        if (index < 0) return;
    }
    Pair& p = pairs[static_cast<size_t>(index)];
    p.touching = std::max(0, p.touching - 1);
    for (int i = 0; i < p.contactCount; ++i) {
        if (p.contacts[i] == contact) {
            p.contacts[i] = p.contacts[--p.contactCount];
            p.contacts[p.contactCount] = nullptr;
            break;
        }
    }
}

void ContactReports::PreSolve(b2Contact* contact, const b2Manifold*)
{
    if (disableRequests == 0) return;
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    int index = FindPair(a, b, false);
    if (index < 0) return;
    Pair& p = pairs[static_cast<size_t>(index)];
    if (!p.disableNext) return;
    contact->SetEnabled(false);
    p.disabledInStep = stepsDelivered;
}

void ContactReports::Forget(Collider2D& collider)
{
    for (int index : collider.pairs) {
        Pair& p = pairs[static_cast<size_t>(index)];
        if (p.a == &collider) p.a = nullptr;
        if (p.b == &collider) p.b = nullptr;
        // Its Box2D contacts went with its fixtures; whatever is left belongs to no live shape.
        p.touching = 0;
        p.contactCount = 0;
        if (!p.a && !p.b) {
            p = Pair{};
            freePairs.push_back(index);
        }
    }
    collider.pairs.clear();
}

void ContactReports::AddReport(Phase phase, int pairIndex)
{
    const Pair& pair = pairs[static_cast<size_t>(pairIndex)];
    bool trigger = phase == Phase::TriggerEnter || phase == Phase::TriggerExit;
    // A trigger call needs the other collider itself; a side whose partner was freed hears nothing.
    if (trigger && (!pair.a || !pair.b)) return;
    Report& r = reports.emplace_back();
    r.phase = phase;
    r.pair = pairIndex;
    if (trigger) return;
    r.enabled = pair.disabledInStep != stepsDelivered;
    if (phase == Phase::Begin) {
        r.velocity[0] = pair.beginVelocity;
        r.velocity[1] = -pair.beginVelocity;
        r.velocityKnown = true;
    } else if (phase == Phase::End) {
        // No points left: each side measures at the other's position, as it has no better place.
        r.pointCount = 0;
        r.firstPoint = 0;
        r.velocityKnown = true;
        if (pair.a && pair.b && pair.a->host && pair.b->host) {
            r.velocity[0] = RelativeVelocity(pair.a->host, pair.b->host, pair.b->host->GetPosition());
            r.velocity[1] = RelativeVelocity(pair.b->host, pair.a->host, pair.a->host->GetPosition());
        }
    }
}

int ContactReports::PointCount(int report)
{
    Report& r = reports[static_cast<size_t>(report)];
    if (r.pointCount < 0) {
        const Pair& pair = pairs[static_cast<size_t>(r.pair)];
        r.pointCount = 0;
        if (pair.a) {
            for (int k = 0; k < pair.contactCount; ++k) r.pointCount += pair.contacts[k]->GetManifold()->pointCount;
        }
    }
    return r.pointCount;
}

const ContactPoint2D* ContactReports::Points(int report, int side)
{
    Report& r = reports[static_cast<size_t>(report)];
    if (r.firstPoint < 0) {
        const Pair& pair = pairs[static_cast<size_t>(r.pair)];
        size_t first = points.size();
        // Seen from a (normals from b towards a), then the same flipped for b. The room was
        // reserved in the build, so earlier reports' points never move.
        for (int k = 0; pair.a && k < pair.contactCount; ++k) {
            b2Contact* contact = pair.contacts[k];
            const b2Manifold* m = contact->GetManifold();
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            bool aIsFixtureA = ColliderOf(contact->GetFixtureA()) == pair.a;
            Vec2 normal = aIsFixtureA ? -ToVec(wm.normal) : ToVec(wm.normal);
            for (int i = 0; i < m->pointCount; ++i) {
                points.push_back({ToVec(wm.points[i]), normal, wm.separations[i], m->points[i].normalImpulse,
                                  m->points[i].tangentImpulse});
            }
        }
        size_t count = points.size() - first;
        for (size_t i = 0; i < count; ++i) {
            ContactPoint2D flipped = points[first + i];
            flipped.normal = -flipped.normal;
            points.push_back(flipped);
        }
        r.firstPoint = static_cast<int>(first);
        r.pointCount = static_cast<int>(count);
    }
    return points.data() + r.firstPoint + side * r.pointCount;
}

Vec2 ContactReports::Velocity(int report, int side)
{
    Report& r = reports[static_cast<size_t>(report)];
    if (!r.velocityKnown) {
        // The other body's velocity minus a's at the first point; b sees it negated.
        const Pair& pair = pairs[static_cast<size_t>(r.pair)];
        if (pair.a && pair.b && pair.a->host && pair.b->host) {
            const ContactPoint2D* own = Points(report, 0);
            b2Vec2 at = r.pointCount > 0 ? B2(own[0].point) : pair.b->host->GetPosition();
            r.velocity[0] = RelativeVelocity(pair.a->host, pair.b->host, at);
            r.velocity[1] = -r.velocity[0];
        }
        r.velocityKnown = true;
    }
    return r.velocity[side];
}

void ContactReports::SettlePending()
{
    if (delivering < 0 || settled) return;
    settled = true;
    for (int i = delivering; i < static_cast<int>(reports.size()); ++i) {
        Phase phase = reports[static_cast<size_t>(i)].phase;
        if (phase != Phase::Begin && phase != Phase::Stay) continue;
        PointCount(i);
        Points(i, 0);
        Velocity(i, 0);
    }
}

void ContactReports::Build(bool stepReports)
{
    reports.clear();
    points.clear();
    released.clear();
    for (auto& list : byPhase) list.clear();
    size_t pointRoom = 0;
    auto list = [&](Phase phase, int index, const Pair& p) {
        static constexpr uint8_t callbacks[PhaseCount] = {
            Component::ListensCollisionEnter, Component::ListensCollisionStay, Component::ListensCollisionExit,
            Component::ListensTriggerEnter, Component::ListensTriggerExit};
        uint8_t callback = callbacks[static_cast<size_t>(phase)];
        if (!((ListenersOf(p.a) | ListenersOf(p.b)) & callback)) return;
        byPhase[static_cast<size_t>(phase)].push_back(index);
        if (phase == Phase::Begin || phase == Phase::Stay) pointRoom += static_cast<size_t>(p.contactCount) * b2_maxManifoldPoints * 2;
    };
    for (size_t i = 0; i < pairs.size(); ++i) {
        Pair& p = pairs[i];
        if (stepReports) p.disableNext = false;
        if (!p.live) continue;
        int index = static_cast<int>(i);
        if (p.touching > 0) {
            if (!stepReports) continue;
            if (!p.reported) {
                p.reported = true;
                list(p.trigger ? Phase::TriggerEnter : Phase::Begin, index, p);
            } else if (!p.trigger) {
                list(Phase::Stay, index, p);
            }
        } else {
            if (p.reported) list(p.trigger ? Phase::TriggerExit : Phase::End, index, p);
            released.push_back(index);
        }
    }
    points.reserve(pointRoom);
    // Begin, stay, end, trigger enter, trigger exit; within a phase the pairs' order.
    for (size_t phase = 0; phase < PhaseCount; ++phase) {
        for (int index : byPhase[phase]) AddReport(static_cast<Phase>(phase), index);
    }
}

void ContactReports::DeliverCollision(int report, int side)
{
    const Report& r = reports[static_cast<size_t>(report)];
    Pair& pair = pairs[static_cast<size_t>(r.pair)];
    // Read from the pair now: an earlier callee may have freed a collider since the build.
    Collider2D* self = side == 0 ? pair.a : pair.b;
    Collider2D* other = side == 0 ? pair.b : pair.a;
    const uint8_t callback = r.phase == Phase::Begin  ? Component::ListensCollisionEnter
                             : r.phase == Phase::Stay ? Component::ListensCollisionStay
                                                      : Component::ListensCollisionExit;
    if (!self || !(self->ReceiverCallbacks() & callback)) return;
    // One report object, refilled for every side told: clearing a fresh one each time costs more
    // than the rest of the fill.
    Collision2D& c = told;
    c.otherCollider = self;
    c.otherRigidbody = self->AttachedRigidbody();
    c.collider = other;
    c.rigidbody = other ? other->AttachedRigidbody() : nullptr;
    c.gameObject = other ? &other->gameObject() : nullptr;
    c.colliderHandle = other ? other->Handle() : 0;
    c.enabled.value = true;
    c.enabled.request = nullptr;
    c.source = this;
    c.report = report;
    c.side = side;
    c.resolved = false;
    c.contactCount = 0;
    c.contacts = nullptr;
    c.relativeVelocity = {};
    if (r.phase == Phase::End) {
        CallReceivers(*self, Component::ListensCollisionExit, [&c](Component& comp) { comp.OnCollisionExit(c); });
        return;
    }
    // The other side's callee may have switched the contact off a moment ago.
    c.enabled.value = r.enabled && !pair.disableNext;
    c.enabled.request = &pair.disableNext;
    if (r.phase == Phase::Begin) {
        CallReceivers(*self, Component::ListensCollisionEnter, [&c](Component& comp) { comp.OnCollisionEnter(c); });
    } else {
        CallReceivers(*self, Component::ListensCollisionStay, [&c](Component& comp) { comp.OnCollisionStay(c); });
    }
    c.enabled.request = nullptr;
}

void ContactReports::Deliver(bool stepReports)
{
    settled = false;
    for (size_t i = 0; i < reports.size(); ++i) {
        const Report& r = reports[i];
        delivering = static_cast<int>(i);
        if (r.phase == Phase::TriggerEnter || r.phase == Phase::TriggerExit) {
            for (int side = 0; side < 2; ++side) {
                const Pair& pair = pairs[static_cast<size_t>(r.pair)];
                Collider2D* receiver = side == 0 ? pair.a : pair.b;
                Collider2D* other = side == 0 ? pair.b : pair.a;
                if (!receiver || !other) continue;
                if (r.phase == Phase::TriggerEnter) {
                    CallReceivers(*receiver, Component::ListensTriggerEnter, [other](Component& comp) { comp.OnTriggerEnter(*other); });
                } else {
                    CallReceivers(*receiver, Component::ListensTriggerExit, [other](Component& comp) { comp.OnTriggerExit(*other); });
                }
            }
        } else {
            DeliverCollision(static_cast<int>(i), 0);
            DeliverCollision(static_cast<int>(i), 1);
        }
    }
    delivering = -1;
    if (stepReports) {
        disableRequests = 0;
        for (const Report& r : reports) {
            if (pairs[static_cast<size_t>(r.pair)].disableNext) ++disableRequests;
        }
    }
    // Pairs that ended during the delivery keep their record until their exit is told.
    for (int index : released) {
        if (pairs[static_cast<size_t>(index)].touching == 0) ReleasePair(index);
    }
}

void ContactReports::DeliverStep()
{
    disableRequests = 0;
    Build(true);
    ++stepsDelivered;
    Deliver(true);
}

void ContactReports::DeliverEnds()
{
    Build(false);
    if (!reports.empty() || !released.empty()) Deliver(false);
}

} // namespace hk
