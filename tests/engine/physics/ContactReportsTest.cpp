// Contact and trigger reports through the real frame loop and real Box2D.
#include "engine/physics/PhysicsFixture.h"

#include "engine/core/Scene.h"
#include "engine/data/Project.h"
#include "engine/physics/Physics2D.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

using hk::test::ContactLog;
using hk::test::Floor;
using hk::test::PhysicsWorld;

namespace {

// A box of side 1 and mass 1 a little above the floor, both logging what they hear.
const std::string RestingBox = R"({"objects": [)" + Floor(R"(, {"type": "ContactLog"})") + R"(,
    {"name": "Box", "position": [0, 0.55], "components": [
        {"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}, {"type": "ContactLog"}]}]})";

// Steps in which the log heard `kind`.
std::vector<int64_t> StepsOf(const ContactLog& log, const std::string& kind)
{
    std::vector<int64_t> steps;
    for (const auto& e : log.events) {
        if (e.kind == kind) steps.push_back(e.step);
    }
    return steps;
}

} // namespace

TEST(ContactReports, RestingBoxBeginsOnceStaysEveryStepAndEndsOnceWhenLifted)
{
    PhysicsWorld t;
    hk::Scene& s = t.Load(RestingBox);
    auto* box = s.Find("Box")->GetComponent<ContactLog>();
    auto* floor = s.Find("Floor")->GetComponent<ContactLog>();

    // Long enough for the box to settle and fall asleep: reports go on while it sleeps.
    t.Steps(100);
    ASSERT_EQ(box->Count("enter"), 1);
    int64_t began = StepsOf(*box, "enter").front();
    std::vector<int64_t> stays = StepsOf(*box, "stay");
    ASSERT_EQ(static_cast<int64_t>(stays.size()), 100 - began);
    for (size_t i = 0; i < stays.size(); ++i) EXPECT_EQ(stays[i], began + 1 + static_cast<int64_t>(i));
    EXPECT_FALSE(s.Find("Box")->GetComponent<hk::Rigidbody2D>()->IsAwake());
    EXPECT_EQ(floor->Count("enter"), 1);
    EXPECT_EQ(floor->Count("stay"), box->Count("stay"));

    s.Find("Box")->GetComponent<hk::Rigidbody2D>()->SetPosition({0, 5});
    t.Steps(20);
    EXPECT_EQ(StepsOf(*box, "exit"), std::vector<int64_t>{101});
    EXPECT_EQ(floor->Count("exit"), 1);
    EXPECT_EQ(box->Count("enter"), 1);
    EXPECT_EQ(box->events.back().kind, "exit");
}

TEST(ContactReports, NormalsPointFromTheOtherColliderAndImpulsesCarryTheWeight)
{
    PhysicsWorld t;
    hk::Scene& s = t.Load(RestingBox);
    t.Steps(60);
    const hk::test::ContactEvent* onBox = s.Find("Box")->GetComponent<ContactLog>()->Last("stay");
    const hk::test::ContactEvent* onFloor = s.Find("Floor")->GetComponent<ContactLog>()->Last("stay");
    ASSERT_TRUE(onBox && onFloor);
    ASSERT_EQ(onBox->points.size(), 2u); // a box flat on a box touches at two corners
    ASSERT_EQ(onFloor->points.size(), 2u);
    float weight = 0.0f;
    for (const auto& p : onBox->points) {
        EXPECT_NEAR(p.normal.x, 0.0f, 1e-5f);
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-5f); // from the floor up into the box
        EXPECT_NEAR(p.point.y, 0.0f, 0.02f);
        EXPECT_GT(p.normalImpulse, 0.0f);
        weight += p.normalImpulse;
    }
    // One step holds 1 kg against 10 m/s^2 for 0.02 s.
    EXPECT_NEAR(weight, 0.2f, 0.02f);
    for (const auto& p : onFloor->points) EXPECT_NEAR(p.normal.y, -1.0f, 1e-5f);

    const hk::Collision2D& c = onBox->collision;
    EXPECT_EQ(c.gameObject, s.Find("Floor"));
    EXPECT_EQ(c.collider, s.Find("Floor")->GetComponent<hk::Collider2D>());
    EXPECT_EQ(c.otherCollider, s.Find("Box")->GetComponent<hk::Collider2D>());
    EXPECT_EQ(c.rigidbody, nullptr); // the floor is scenery
    EXPECT_EQ(c.otherRigidbody, s.Find("Box")->GetComponent<hk::Rigidbody2D>());
    EXPECT_TRUE(c.enabled);
    EXPECT_TRUE(c.OtherExists());
}

TEST(ContactReports, BeginCarriesTheImpactVelocity)
{
    PhysicsWorld t;
    t.Load(R"({"objects": [)" + Floor() + R"(,
        {"name": "Ball", "position": [0, 3.5], "components": [
            {"type": "Rigidbody2D"}, {"type": "CircleCollider2D"}, {"type": "ContactLog"}]}]})");
    t.Steps(60);
    const auto* enter = t.world.GetSceneAt(0)->Find("Ball")->GetComponent<ContactLog>()->Last("enter");
    ASSERT_TRUE(enter);
    // Dropped 3 units: about sqrt(2 * 10 * 3) = 7.7 units per second, the floor moving up relative to it.
    EXPECT_GT(enter->collision.RelativeVelocity().y, 7.0f);
    EXPECT_LT(enter->collision.RelativeVelocity().y, 8.5f);
}

TEST(ContactReports, TriggerReportsEnterAndExitToBothSidesAndPushesNothing)
{
    PhysicsWorld t;
    hk::Scene& s = t.Load(R"({"objects": [
        {"name": "Zone", "position": [0, 0], "components": [
            {"type": "BoxCollider2D", "size": [4, 1], "isTrigger": true}, {"type": "ContactLog"}]},
        {"name": "Ball", "position": [0, 2], "components": [
            {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.25}, {"type": "ContactLog"}]}]})");
    t.Steps(75);
    auto* zone = s.Find("Zone")->GetComponent<ContactLog>();
    auto* ball = s.Find("Ball")->GetComponent<ContactLog>();
    EXPECT_EQ(zone->Count("triggerEnter"), 1);
    EXPECT_EQ(zone->Count("triggerExit"), 1);
    EXPECT_EQ(ball->Count("triggerEnter"), 1);
    EXPECT_EQ(ball->Count("triggerExit"), 1);
    EXPECT_EQ(zone->Count("enter"), 0);
    EXPECT_EQ(zone->events.front().other, "Ball");
    EXPECT_LT(StepsOf(*zone, "triggerEnter").front(), StepsOf(*zone, "triggerExit").front());
    auto* rb = s.Find("Ball")->GetComponent<hk::Rigidbody2D>();
    EXPECT_LT(rb->Position().y, -1.0f);
    EXPECT_FLOAT_EQ(rb->Velocity().x, 0.0f);
}

TEST(ContactReports, ChangingALayerStopsOrStartsTheCollisionAtTheNextStep)
{
    // A weightless box touching the floor, so it stays put whether or not the two collide; its
    // collision is switched off and on again by moving it to another layer or by the layer matrix,
    // each time after the box has fallen asleep.
    const std::string hovering = R"({"objects": [)" + Floor(R"(, {"type": "ContactLog"})") + R"(,
        {"name": "Box", "position": [0, 0.5], "components": [
            {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D"}, {"type": "ContactLog"}]}]})";
    const int deflt = hk::Project::LayerIndex("Default");
    const int apart = hk::Project::LayerIndex("Decoration"); // collides with nothing
    ASSERT_GE(apart, 0);
    for (bool byMatrix : {false, true}) {
        SCOPED_TRACE(byMatrix ? "layer matrix" : "object's layer");
        PhysicsWorld t;
        hk::Scene& s = t.Load(hovering);
        hk::GameObject* boxObject = s.Find("Box");
        auto* box = boxObject->GetComponent<ContactLog>();
        auto* floor = s.Find("Floor")->GetComponent<ContactLog>();
        auto collide = [&](bool on) {
            if (byMatrix) {
                t.physics.SetLayersCollide(deflt, deflt, on);
            } else {
                boxObject->SetLayer(on ? deflt : apart);
            }
        };
        t.Steps(40);
        ASSERT_EQ(box->Count("enter"), 1);
        ASSERT_FALSE(boxObject->GetComponent<hk::Rigidbody2D>()->IsAwake());

        collide(false);
        t.Steps(1);
        EXPECT_EQ(StepsOf(*box, "exit"), std::vector<int64_t>{t.physics.StepCount()});
        EXPECT_EQ(floor->Count("exit"), 1);
        int staysBefore = box->Count("stay");
        t.Steps(40);
        EXPECT_EQ(box->Count("stay"), staysBefore);
        EXPECT_EQ(box->Count("enter"), 1);
        ASSERT_FALSE(boxObject->GetComponent<hk::Rigidbody2D>()->IsAwake());

        collide(true);
        t.Steps(1);
        EXPECT_EQ(StepsOf(*box, "enter").back(), t.physics.StepCount());
        EXPECT_EQ(floor->Count("enter"), 2);
        t.Steps(5);
        EXPECT_EQ(box->Count("stay"), staysBefore + 5);
    }
}

TEST(ContactReports, ALayerThatIgnoresTheFloorLetsARestingBoxFallThroughAtOnce)
{
    PhysicsWorld t;
    hk::Scene& s = t.Load(RestingBox);
    t.Steps(40);
    hk::GameObject* box = s.Find("Box");
    float rest = box->transform.Position().y;
    box->SetLayer(hk::Project::LayerIndex("Decoration"));
    t.Steps(1);
    EXPECT_LT(box->transform.Position().y, rest); // no step held it up
    t.Steps(30);
    EXPECT_LT(box->transform.Position().y, -1.0f);
}

TEST(ContactReports, SwitchingToTriggerEndsTheContactAndEntersTheTrigger)
{
    PhysicsWorld t;
    hk::Scene& s = t.Load(RestingBox);
    t.Steps(30);
    auto* box = s.Find("Box")->GetComponent<ContactLog>();
    s.Find("Box")->GetComponent<hk::Collider2D>()->SetTrigger(true);
    t.Steps(1);
    EXPECT_EQ(box->Count("exit"), 1);
    EXPECT_EQ(box->Count("triggerEnter"), 1);
    t.Steps(50);
    EXPECT_EQ(box->Count("triggerExit"), 1); // it fell through the floor
}

TEST(ContactReports, ChildColliderReportsToItsObjectAndToTheBodysObject)
{
    PhysicsWorld t;
    hk::Scene& s = t.Load(R"({"objects": [)" + Floor() + R"(,
        {"name": "Cart", "position": [0, 1], "components": [{"type": "Rigidbody2D"}, {"type": "ContactLog"}],
         "children": [{"name": "Wheel", "position": [0, -0.5], "components": [
             {"type": "CircleCollider2D", "radius": 0.25}, {"type": "ContactLog"}]}]}]})");
    t.Steps(60);
    auto* cart = s.Find("Cart")->GetComponent<ContactLog>();
    auto* wheel = s.Find("Cart/Wheel")->GetComponent<ContactLog>();
    ASSERT_EQ(cart->Count("enter"), 1);
    ASSERT_EQ(wheel->Count("enter"), 1);
    const hk::Collision2D& c = cart->Last("enter")->collision;
    EXPECT_EQ(c.otherCollider, s.Find("Cart/Wheel")->GetComponent<hk::Collider2D>());
    EXPECT_EQ(c.otherRigidbody, s.Find("Cart")->GetComponent<hk::Rigidbody2D>());
    // The wheel rests on the floor: the cart's origin stands half a unit plus the radius above it.
    EXPECT_NEAR(s.Find("Cart")->transform.Position().y, 0.75f, 0.02f);
}

TEST(ContactReports, CalleeSwitchingTheContactOffLetsTheBodyFallThrough)
{
    PhysicsWorld t;
    hk::Scene& s = t.Load(RestingBox);
    auto* box = s.Find("Box")->GetComponent<ContactLog>();
    box->disableContacts = true;
    t.Steps(50);
    EXPECT_GE(box->Count("enter"), 1);
    EXPECT_LT(s.Find("Box")->transform.Position().y, -2.0f);
    // The report after a switched-off step says so.
    bool sawDisabled = false;
    for (const auto& e : box->events) sawDisabled = sawDisabled || (e.kind == "stay" && !e.collision.enabled);
    EXPECT_TRUE(sawDisabled);
}

TEST(ContactReports, DestroyingABodyMidContactEndsItSafely)
{
    // Each way of taking the box away while it lies on the floor: the floor hears one exit, told
    // while the box still existed, and no record is left behind.
    for (std::string how : {"destroy object", "destroy object in its enter", "destroy body only", "disable collider in its stay"}) {
        SCOPED_TRACE(how);
        PhysicsWorld t;
        hk::Scene& s = t.Load(RestingBox);
        hk::GameObject* box = s.Find("Box");
        auto* log = box->GetComponent<ContactLog>();
        log->destroyObjectOnEnter = how == "destroy object in its enter";
        log->disableColliderOnStay = how == "disable collider in its stay";
        t.Steps(20);
        if (how == "destroy object") hk::World::Destroy(box);
        if (how == "destroy body only") hk::World::Destroy(box->GetComponent<hk::Rigidbody2D>());
        t.Steps(30);
        auto* floor = s.Find("Floor")->GetComponent<ContactLog>();
        ASSERT_EQ(floor->Count("enter"), 1);
        ASSERT_EQ(floor->Count("exit"), 1);
        EXPECT_EQ(floor->Last("exit")->other, "Box");
        EXPECT_EQ(t.physics.ContactPairCount(), 0);
    }
}

TEST(ContactReports, UnloadingTheOtherSceneMidContactReportsAnExitWithoutTheOtherSide)
{
    PhysicsWorld t;
    t.scenes["Ground"] = nlohmann::json::parse(R"({"objects": [)" + Floor(R"(, {"type": "ContactLog"})") + "]}");
    t.scenes["Level"] = nlohmann::json::parse(R"({"objects": [{"name": "Box", "position": [0, 0.55], "components": [
        {"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]}]})");
    hk::Scene* ground = t.world.LoadSceneNow("Ground");
    t.world.LoadSceneNow("Level");
    t.Steps(20);
    auto* floor = ground->Find("Floor")->GetComponent<ContactLog>();
    ASSERT_EQ(floor->Count("enter"), 1);
    t.world.UnloadSceneAsync(1);
    t.Steps(3);
    ASSERT_EQ(floor->Count("exit"), 1);
    const hk::Collision2D& c = floor->Last("exit")->collision;
    EXPECT_EQ(c.collider, nullptr);
    EXPECT_EQ(c.gameObject, nullptr);
    EXPECT_FALSE(c.OtherExists());
    EXPECT_EQ(t.physics.ContactPairCount(), 0);
}

TEST(ContactReports, StoredReportKnowsWhenTheOtherSideIsGone)
{
    PhysicsWorld t;
    hk::Scene& s = t.Load(RestingBox);
    t.Steps(20);
    hk::Collision2D kept = s.Find("Floor")->GetComponent<ContactLog>()->Last("enter")->collision;
    EXPECT_TRUE(kept.OtherExists());
    hk::World::Destroy(s.Find("Box"));
    EXPECT_FALSE(kept.OtherExists()); // already on its way out
    t.Steps(1);
    EXPECT_FALSE(kept.OtherExists());
    kept.enabled = false; // a copy asks nothing of the world
    t.Steps(1);
}

namespace {

// Two boxes sliding apart on the floor; every side hears through a Meddler added from code.
const std::string SlidingPair = R"({"objects": [)" + Floor() + R"(,
    {"name": "Left", "position": [-3, 0.55], "components": [
        {"type": "Rigidbody2D", "velocity": [-3, 0]}, {"type": "BoxCollider2D"}]},
    {"name": "Right", "position": [3, 0.55], "components": [
        {"type": "Rigidbody2D", "velocity": [2.5, 0]}, {"type": "BoxCollider2D"}]}]})";

using Disturb = void (*)(hk::GameObject& box);

// The first receiver told in `step` disturbs a box before reading its own report: the box its
// report is not about (whose report with the floor is told later), or its own report's box (whose
// other side is told next).
struct Plan {
    int64_t step = -1;
    Disturb disturb = nullptr; // null for the undisturbed run
    bool own = false;
    std::string target; // the box picked, named in both runs alike
};

class Meddler : public ContactLog {
public:
    explicit Meddler(Plan& p) : plan(p) {}
    void OnCollisionEnter(const hk::Collision2D& c) override
    {
        Meddle(c);
        ContactLog::OnCollisionEnter(c);
    }
    void OnCollisionStay(const hk::Collision2D& c) override
    {
        Meddle(c);
        ContactLog::OnCollisionStay(c);
    }

private:
    void Meddle(const hk::Collision2D& c)
    {
        if (plan.target.empty() && hk::PhysicsSystem::Current()->StepCount() == plan.step) {
            bool left = gameObject().name == "Left" || (c.gameObject && c.gameObject->name == "Left");
            plan.target = left != plan.own ? "Right" : "Left";
            if (plan.disturb) plan.disturb(*gameObject().scene().Find(plan.target));
        }
        int count = c.ContactCount();
        std::array<hk::ContactPoint2D, 16> room;
        EXPECT_EQ(c.GetContacts(room), count) << gameObject().name << " told of " << (c.gameObject ? c.gameObject->name : "");
    }

    Plan& plan;
};

// Runs SlidingPair up to `plan.step`; returns each object's `kind` calls of that step.
std::map<std::string, std::vector<hk::test::ContactEvent>> HeardInStep(Plan& plan, const std::string& kind)
{
    PhysicsWorld t;
    hk::Scene& s = t.Load(SlidingPair);
    for (const char* name : {"Floor", "Left", "Right"}) s.Find(name)->AddComponent<Meddler>(plan);
    t.Steps(static_cast<int>(plan.step));
    std::map<std::string, std::vector<hk::test::ContactEvent>> heard;
    for (const char* name : {"Floor", "Left", "Right"}) {
        heard[name];
        hk::GameObject* o = s.Find(name);
        if (!o) continue; // destroyed by the disturbance
        for (const auto& e : o->GetComponent<Meddler>()->events) {
            if (e.step == plan.step && e.kind == kind) heard[name].push_back(e);
        }
    }
    // The frames after: flushing what was destroyed, ending what was switched off.
    t.Steps(3);
    return heard;
}

void ExpectSameReport(const hk::test::ContactEvent& got, const hk::test::ContactEvent& want)
{
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.other, want.other);
    EXPECT_EQ(static_cast<bool>(got.collision.enabled), static_cast<bool>(want.collision.enabled));
    EXPECT_NEAR(got.collision.RelativeVelocity().x, want.collision.RelativeVelocity().x, 1e-5f);
    EXPECT_NEAR(got.collision.RelativeVelocity().y, want.collision.RelativeVelocity().y, 1e-5f);
    ASSERT_EQ(got.points.size(), want.points.size());
    for (size_t i = 0; i < got.points.size(); ++i) {
        EXPECT_NEAR(got.points[i].point.x, want.points[i].point.x, 1e-5f);
        EXPECT_NEAR(got.points[i].point.y, want.points[i].point.y, 1e-5f);
        EXPECT_NEAR(got.points[i].normal.y, want.points[i].normal.y, 1e-5f);
        EXPECT_NEAR(got.points[i].separation, want.points[i].separation, 1e-5f);
        EXPECT_NEAR(got.points[i].normalImpulse, want.points[i].normalImpulse, 1e-5f);
    }
}

} // namespace

TEST(ContactReports, ReportsToldAfterACalleeChangedABodyReadAsTheStepLeftThem)
{
    // Box2D is deterministic: whatever the first receiver of a step's begins or stays does, every
    // report of that step must read exactly as in the run where it did nothing.
    struct Case {
        const char* what;
        Disturb disturb;
        bool own = false;        // its own report's box rather than the other one
        bool targetHears = true; // the disturbed box is still told of its contact
    };
    auto teleportAndSpeedUp = [](hk::GameObject& o) {
        auto* rb = o.GetComponent<hk::Rigidbody2D>();
        rb->SetPosition({0, 50});
        rb->SetVelocity({4, 7});
    };
    auto disableCollider = [](hk::GameObject& o) { o.GetComponent<hk::Collider2D>()->SetEnabled(false); };
    const Case cases[] = {
        {"teleport", [](hk::GameObject& o) { o.GetComponent<hk::Rigidbody2D>()->SetPosition({0, 50}); }},
        {"set velocity", [](hk::GameObject& o) { o.GetComponent<hk::Rigidbody2D>()->SetVelocity({4, 7}); }},
        {"teleport and set velocity", teleportAndSpeedUp},
        {"spin", [](hk::GameObject& o) { o.GetComponent<hk::Rigidbody2D>()->SetAngularVelocity(720); }},
        {"turn", [](hk::GameObject& o) { o.GetComponent<hk::Rigidbody2D>()->SetRotation(30); }},
        {"impulse", [](hk::GameObject& o) { o.GetComponent<hk::Rigidbody2D>()->AddForce({0, 5}, hk::ForceMode2D::Impulse); }},
        {"torque impulse", [](hk::GameObject& o) { o.GetComponent<hk::Rigidbody2D>()->AddTorque(3, hk::ForceMode2D::Impulse); }},
        {"moved Transform, then a collider added", [](hk::GameObject& o) {
             o.transform.SetPosition({0, 50});
             o.AddComponent<hk::CircleCollider2D>();
         }},
        {"put to sleep", [](hk::GameObject& o) { o.GetComponent<hk::Rigidbody2D>()->Sleep(); }},
        {"made static", [](hk::GameObject& o) { o.GetComponent<hk::Rigidbody2D>()->SetBodyType(hk::RigidbodyType2D::Static); }},
        {"collider disabled", disableCollider},
        {"body not simulated", [](hk::GameObject& o) { o.GetComponent<hk::Rigidbody2D>()->SetSimulated(false); }},
        {"body destroyed", [](hk::GameObject& o) { hk::World::Destroy(o.GetComponent<hk::Rigidbody2D>()); }},
        {"object switched off", [](hk::GameObject& o) { o.SetActive(false); }, false, false},
        {"object destroyed", [](hk::GameObject& o) { hk::World::Destroy(&o); }, false, false},
        {"own box teleported and set moving", teleportAndSpeedUp, true},
        {"own collider disabled", disableCollider, true},
    };
    // Both boxes land in step 5 and are still sliding in step 12.
    for (auto [phase, step] : {std::pair{"enter", 5}, std::pair{"stay", 12}}) {
        SCOPED_TRACE(phase);
        Plan quiet{step};
        auto want = HeardInStep(quiet, phase);
        // The undisturbed step: the floor hears both boxes, each lying flat at y = 0 and moving.
        ASSERT_EQ(want["Floor"].size(), 2u);
        for (const auto& e : want["Floor"]) {
            ASSERT_EQ(e.points.size(), 2u);
            for (const auto& p : e.points) EXPECT_NEAR(p.point.y, 0.0f, 0.02f);
            EXPECT_GT(std::fabs(e.collision.RelativeVelocity().x), 0.5f);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Plan plan{step, c.disturb, c.own};
            auto got = HeardInStep(plan, phase);
            ASSERT_EQ(plan.target == quiet.target, !c.own); // the same first receiver as undisturbed
            for (const char* name : {"Floor", "Left", "Right"}) {
                SCOPED_TRACE(name);
                if (name == plan.target && !c.targetHears) {
                    EXPECT_TRUE(got[name].empty());
                    continue;
                }
                ASSERT_EQ(got[name].size(), want[name].size());
                for (size_t i = 0; i < got[name].size(); ++i) ExpectSameReport(got[name][i], want[name][i]);
            }
        }
    }
}

TEST(ContactReports, AListenerAddedMidContactHearsStaysNextStepAndTheEndButNoBegin)
{
    // Box and floor carry only components without contact callbacks. After one landing and
    // lifting, every base callback has run once and nobody listens to collisions at all; the
    // second landing begins unheard. A log added then must pick the contact up as it stands.
    constexpr uint8_t collisions =
        hk::Component::ListensCollisionEnter | hk::Component::ListensCollisionStay | hk::Component::ListensCollisionExit;
    for (const char* where : {"Box", "Floor"}) {
        SCOPED_TRACE(where);
        PhysicsWorld t;
        hk::Scene& s = t.Load(R"({"objects": [)" + Floor() + R"(,
            {"name": "Box", "position": [0, 0.55], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]}]})");
        auto* rb = s.Find("Box")->GetComponent<hk::Rigidbody2D>();
        auto land = [&] {
            rb->SetPosition({0, 0.55f});
            rb->SetVelocity({0, 0});
            t.Steps(30);
        };
        auto lift = [&] {
            rb->SetPosition({0, 5});
            rb->SetVelocity({0, 0});
            t.Steps(1);
        };
        land();
        lift();
        land();
        auto heard = [&s](const char* name) { return s.Find(name)->GetComponent<hk::Collider2D>()->ReceiverCallbacks(); };
        ASSERT_EQ(heard("Box") & collisions, 0);
        ASSERT_EQ(heard("Floor") & collisions, 0);
        ASSERT_EQ(t.physics.ContactPairCount(), 1); // the unheard pair is kept all the same

        auto* log = s.Find(where)->AddComponent<ContactLog>();
        EXPECT_NE(heard(where) & hk::Component::ListensCollisionStay, 0);
        int64_t added = t.physics.StepCount();
        t.Steps(5);
        EXPECT_EQ(log->Count("enter"), 0);
        EXPECT_EQ(StepsOf(*log, "stay"), (std::vector<int64_t>{added + 1, added + 2, added + 3, added + 4, added + 5}));
        const auto* stay = log->Last("stay");
        ASSERT_TRUE(stay);
        EXPECT_EQ(stay->other, std::string(where) == "Box" ? "Floor" : "Box");
        EXPECT_EQ(stay->points.size(), 2u);

        lift();
        EXPECT_EQ(StepsOf(*log, "exit"), std::vector<int64_t>{added + 6});
        land();
        EXPECT_EQ(log->Count("enter"), 1); // heard now that somebody listens
        EXPECT_EQ(log->Count("exit"), 1);
    }
}

namespace {

// Keeps a copy of every stay next to what the live report said.
class Keeper : public hk::Component {
public:
    std::vector<hk::Collision2D> kept;
    std::vector<hk::Vec2> liveVelocity;
    std::vector<int> liveCount;
    void OnCollisionStay(const hk::Collision2D& c) override
    {
        kept.push_back(c); // before anything was asked of the live report
        liveVelocity.push_back(c.RelativeVelocity());
        liveCount.push_back(c.ContactCount());
    }
};

} // namespace

TEST(ContactReports, AKeptCopyHasTheVelocityButNoPoints)
{
    PhysicsWorld t;
    hk::Scene& s = t.Load(R"({"objects": [)" + Floor() + R"(,
        {"name": "Box", "position": [0, 0.55], "components": [
            {"type": "Rigidbody2D", "velocity": [3, 0]}, {"type": "BoxCollider2D"}]}]})");
    auto* keeper = s.Find("Box")->AddComponent<Keeper>();
    t.Steps(10);
    ASSERT_GE(keeper->kept.size(), 3u);
    for (size_t i = 0; i < keeper->kept.size(); ++i) {
        const hk::Collision2D& copy = keeper->kept[i];
        EXPECT_EQ(keeper->liveCount[i], 2);
        EXPECT_EQ(copy.ContactCount(), 0);
        std::array<hk::ContactPoint2D, 4> room;
        EXPECT_EQ(copy.GetContacts(room), 0);
        // Sliding right over the floor: the floor moves left relative to the box.
        EXPECT_LT(keeper->liveVelocity[i].x, -1.0f);
        EXPECT_EQ(copy.RelativeVelocity().x, keeper->liveVelocity[i].x);
        EXPECT_EQ(copy.RelativeVelocity().y, keeper->liveVelocity[i].y);
        EXPECT_EQ(copy.gameObject, s.Find("Floor"));
        hk::Collision2D again;
        again = copy;
        EXPECT_EQ(again.RelativeVelocity().x, keeper->liveVelocity[i].x);
        EXPECT_EQ(again.ContactCount(), 0);
    }

    // A report made by hand keeps its points through a copy: they belong to the caller.
    hk::ContactPoint2D points[2] = {{{1, 0}, {0, 1}, -0.01f, 0.1f, 0}, {{2, 0}, {0, 1}, -0.01f, 0.1f, 0}};
    hk::Collision2D made;
    made.SetContacts(points, 2);
    made.SetRelativeVelocity({0, -4});
    const hk::Collision2D copy = made;
    ASSERT_EQ(copy.ContactCount(), 2);
    EXPECT_EQ(copy.GetContact(1).point.x, 2.0f);
    EXPECT_EQ(copy.RelativeVelocity().y, -4.0f);
}
