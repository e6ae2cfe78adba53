// Contact and trigger reports through the real frame loop and real Box2D.
#include "engine/physics/PhysicsFixture.h"

#include "engine/core/Scene.h"
#include "engine/data/Project.h"
#include "engine/physics/Physics2D.h"

#include <gtest/gtest.h>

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
