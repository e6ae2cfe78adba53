// ContactReports: turns Box2D's contact callbacks into the components' contact and trigger calls.
//
// During a step Box2D only tells this class which shapes began or stopped touching; it keeps one
// record per pair of colliders (several Box2D contacts may make one pair: edge chains, cut
// polygons). After the step it lists every report first and only then calls the components, so
// a callee may disable, move or destroy anything without pulling the records from under the loop.
//
// A pile of bodies makes hundreds of reports a step, so the work goes where somebody listens:
// pairs whose sides have no component overriding the callback make no report, and a report's
// points and velocity are read from Box2D only when a receiver asks. The first callee that is
// about to change a body or end a contact first has every report still to come worked out, so
// each one reads as the step left it. Buffers are kept from step to step: a scene at rest
// allocates nothing here.
#pragma once

#include "engine/physics/Collision2D.h"

#include <array>
#include <box2d/box2d.h>
#include <cstdint>
#include <vector>

namespace hk {

class Collider2D;
class Component;
class GameObject;

class ContactReports : public b2ContactListener {
public:
    static constexpr int MaxPairContacts = 8; // Box2D contacts whose points one report carries

    // Box2D callbacks: bookkeeping only, nothing touches the world from here.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // After a step: begins, stays, ends, trigger enters, trigger exits, in that order.
    void DeliverStep();
    // Between steps: the ends of contacts removed since (a collider switched off or destroyed).
    void DeliverEnds();

    // A collider is being freed: its pairs keep a null in its place, so the other side's exit
    // report names no collider (trigger exits to that side are dropped).
    void Forget(Collider2D& collider);

    int PairCount() const { return static_cast<int>(pairs.size() - freePairs.size()); }

    // A body is about to be moved or its velocity changed, or a contact to end: reports still to
    // be told are worked out now, from the step's state (nothing outside a delivery).
    void SettlePending();

private:
    enum class Phase : uint8_t { Begin, Stay, End, TriggerEnter, TriggerExit };
    static constexpr size_t PhaseCount = 5;

    struct Pair {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        bool trigger = false;
        bool live = false;
        bool reported = false;    // the components were told it began
        bool disableNext = false; // a callee disabled it: switched off in the next step's solve
        int touching = 0;         // Box2D contacts of the pair touching now
        int contactCount = 0;     // of them, those listed below
        b2Contact* contacts[MaxPairContacts] = {};
        Vec2 beginVelocity{};     // b's point velocity minus a's as they met
        uint32_t disabledInStep = ~0u; // the step whose solve left it out, counted as below
    };
    // One per pair and phase; both sides are told from it. Points and velocity are filled in
    // when first asked for.
    struct Report {
        Phase phase = Phase::Begin;
        bool enabled = true; // every Box2D contact of the pair took part in the solve
        bool velocityKnown = false;
        int pair = 0;
        int pointCount = -1;   // -1: not counted yet
        int firstPoint = -1;   // the points seen from a, then seen from b; -1: not read yet
        Vec2 velocity[2] = {}; // the other side's velocity minus a's, then minus b's
    };
    friend struct Collision2D;
    int PointCount(int report);
    const ContactPoint2D* Points(int report, int side);
    Vec2 Velocity(int report, int side);

    int FindPair(Collider2D* a, Collider2D* b, bool trigger) const;
    int AddPair(Collider2D* a, Collider2D* b, bool trigger);
    void ReleasePair(int index);
    void Build(bool stepReports);
    void AddReport(Phase phase, int pairIndex);
    // Tells one side of a collision report.
    void DeliverCollision(int report, int side);
    void Deliver(bool stepReports);

    std::vector<Pair> pairs;
    std::vector<int> freePairs;
    int disableRequests = 0;
    uint32_t stepsDelivered = 0;
    int delivering = -1;   // the report being told, or -1 outside a delivery
    bool settled = false;  // every report of this delivery has been worked out
    Collision2D told; // what the receivers of one side are given, refilled each time
    // Reused every step.
    std::vector<Report> reports;
    std::vector<ContactPoint2D> points;
    std::vector<int> released;
    std::array<std::vector<int>, PhaseCount> byPhase;
};

} // namespace hk
