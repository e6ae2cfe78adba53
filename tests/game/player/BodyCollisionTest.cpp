// Contact classification of a body: the angle table, which normals count, the per-step reset,
// crush impulses, and the same on real Box2D contacts; plus the speed cap.
#include "game/player/BodyCollision.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/player/BodyVelocityLimit.h"

#include "engine/physics/PhysicsFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace hk {
namespace {

using nlohmann::json;

// A unit normal `degrees` away from straight up, turned towards +x for positive angles.
Vec2 NormalAt(double degrees)
{
    double r = degrees * std::numbers::pi / 180.0;
    return {static_cast<float>(std::sin(r)), static_cast<float>(std::cos(r))};
}

TEST(BodyCollision, ContactAnglesClassifyBySide)
{
    constexpr float Half = 0.70710677f; // sqrt(0.5) in 32 bits: an exact diagonal
    const struct {
        const char* what;
        Vec2 fixedNormal; // from the contact towards the body
        float angle;
        ContactSides sides; // top, bottom, left, right, landed
    } cases[] = {
        {"floor", {0, 1}, 0.0f, {false, true, false, false, true}},
        {"ceiling", {0, -1}, 180.0f, {true, false, false, false, false}},
        {"wall on the body's left", {1, 0}, 90.0f, {false, false, true, false, false}},
        {"wall on the body's right", {-1, 0}, -90.0f, {false, false, false, true, false}},
        {"45 degrees: bottom only", {Half, Half}, 45.0f, {false, true, false, false, true}},
        {"-45 degrees: bottom only", {-Half, Half}, -45.0f, {false, true, false, false, true}},
        {"135 degrees: top only", {Half, -Half}, 135.0f, {true, false, false, false, false}},
        {"-135 degrees: top only", {-Half, -Half}, -135.0f, {true, false, false, false, false}},
        {"60 degree slope: landed only", NormalAt(60), 60.0f, {false, false, false, false, true}},
        {"-60 degree slope: landed only", NormalAt(-60), -60.0f, {false, false, false, false, true}},
        {"75 degrees: still ground, not a wall", NormalAt(-75), -75.0f, {false, false, false, false, true}},
        {"76 degrees: a wall", NormalAt(76), 76.0f, {false, false, true, false, false}},
        {"134 degrees: still a wall", NormalAt(-134), -134.0f, {false, false, false, true, false}},
        {"zero normal reads as a floor", {0, 0}, 0.0f, {false, true, false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        float angle = ContactAngle(c.fixedNormal);
        EXPECT_NEAR(angle, c.angle, 1e-4f);
        ContactSides s = ClassifyContactAngle(angle);
        EXPECT_EQ(s.top, c.sides.top);
        EXPECT_EQ(s.bottom, c.sides.bottom);
        EXPECT_EQ(s.left, c.sides.left);
        EXPECT_EQ(s.right, c.sides.right);
        EXPECT_EQ(s.landed, c.sides.landed);
    }
}

struct Sensor {
    test::TestWorld t;
    BodyCollision* body = nullptr;
    Sensor() { body = t.world.CreateScene("S").CreateObject("Body").AddComponent<BodyCollision>(); }
};

// A record of `points` seen by a body at the origin.
Collision2D Record(std::vector<ContactPoint2D>& points)
{
    Collision2D c;
    c.SetContacts(points.data(), static_cast<int>(points.size()));
    return c;
}

ContactPoint2D PointAt(Vec2 at, Vec2 normal, float impulse = 0.0f)
{
    ContactPoint2D p;
    p.point = at;
    p.normal = normal;
    p.normalImpulse = impulse;
    return p;
}

TEST(BodyCollision, NormalsAreTurnedTowardsTheBodyAndTheMostUpwardOneIsKept)
{
    Sensor s;
    s.body->BeginStep();
    // A floor contact whose normal was reported pointing away from the body.
    std::vector<ContactPoint2D> floor{PointAt({0, -0.5f}, {0, -1})};
    s.body->AddContact(Record(floor), false);
    EXPECT_TRUE(s.body->bottomCollision);
    EXPECT_EQ(s.body->landedNormal, (Vec2{0, 1}));

    // Only downward normals in a step: landedNormal stays (0, 0).
    s.body->BeginStep();
    std::vector<ContactPoint2D> ceiling{PointAt({0, 0.5f}, {0, -1}), PointAt({0.3f, 0.5f}, {0, 1})};
    s.body->AddContact(Record(ceiling), false);
    EXPECT_TRUE(s.body->topCollision);
    EXPECT_EQ(s.body->landedNormal, (Vec2{0, 0}));
}

TEST(BodyCollision, OnlyTheFirstEightPointsOfARecordCount)
{
    Sensor s;
    s.body->BeginStep();
    std::vector<ContactPoint2D> points(8, PointAt({0, -0.5f}, {0, 1}));
    points.push_back(PointAt({0, 0.5f}, {0, -1})); // a ninth point, on a ceiling
    s.body->AddContact(Record(points), false);
    EXPECT_TRUE(s.body->bottomCollision);
    EXPECT_FALSE(s.body->topCollision);
}

TEST(BodyCollision, CrushImpulseCountsContinuingContactsByTheirFirstPoint)
{
    Sensor s;
    s.body->BeginStep();
    std::vector<ContactPoint2D> a{PointAt({0, -0.5f}, {0, 1}, 3.0f), PointAt({0.1f, -0.5f}, {0, 1}, 100.0f)};
    std::vector<ContactPoint2D> b{PointAt({0, 0.5f}, {0, -1}, 2.0f)};
    std::vector<ContactPoint2D> beginning{PointAt({0.5f, 0}, {-1, 0}, 50.0f)};
    s.body->AddContact(Record(a), true);
    s.body->AddContact(Record(b), true);
    s.body->AddContact(Record(beginning), false);
    EXPECT_FLOAT_EQ(s.body->crushImpulse, 5.0f);

    // A disabled record counts for nothing at all.
    s.body->BeginStep();
    Collision2D off = Record(a);
    off.enabled = false;
    s.body->AddContact(off, true);
    EXPECT_FALSE(s.body->anyCollision);
    EXPECT_FLOAT_EQ(s.body->crushImpulse, 0.0f);
}

TEST(BodyCollision, AStepWithoutContactsClearsEverythingAndReportsTheLiftOff)
{
    Sensor s;
    std::vector<ContactPoint2D> floor{PointAt({0, -0.5f}, {0, 1}, 1.0f)};
    s.body->BeginStep();
    s.body->AddContact(Record(floor), true);
    EXPECT_TRUE(s.body->justLanded());
    s.body->BeginStep();
    EXPECT_FALSE(s.body->topCollision || s.body->bottomCollision || s.body->leftCollision || s.body->rightCollision ||
                 s.body->landed || s.body->anyCollision);
    EXPECT_EQ(s.body->landedNormal, (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(s.body->crushImpulse, 0.0f);
    EXPECT_TRUE(s.body->justUnlanded());
    s.body->BeginStep();
    EXPECT_FALSE(s.body->justUnlanded());
}

TEST(BodyCollision, RealContactsOfABallOnTheFloorAgainstAWall)
{
    test::PhysicsWorld t;
    Scene& scene = t.Load(json{{"objects",
                                {json::parse(test::Floor()),
                                 {{"name", "Wall"}, {"position", {1.0, 2}}, {"components", {{{"type", "BoxCollider2D"}, {"size", {1, 4}}}}}},
                                 {{"name", "Ball"},
                                  {"position", {0.0, 0.5}},
                                  {"components",
                                   {{{"type", "Rigidbody2D"}, {"allowSleep", false}},
                                    {{"type", "CircleCollider2D"}, {"radius", 0.5}},
                                    {{"type", "BodyCollision"}}}}}}}}
                              .dump());
    GameObject* ball = scene.Find("Ball");
    auto* c = ball->GetComponent<BodyCollision>();
    t.Steps(20);
    EXPECT_TRUE(c->bottomCollision);
    EXPECT_TRUE(c->landed);
    EXPECT_TRUE(c->rightCollision) << "the wall stands on the ball's right";
    EXPECT_FALSE(c->leftCollision || c->topCollision);
    EXPECT_NEAR(c->landedNormal.y, 1.0f, 1e-3f);
    EXPECT_GT(c->crushImpulse, 0.0f) << "resting contacts carry the ball's weight";

    // Lifted clear of everything: the next step has no contact and reports the lift-off once.
    ball->GetComponent<Rigidbody2D>()->SetPosition({-5.0f, 6.0f});
    t.Steps(1);
    EXPECT_FALSE(c->anyCollision);
    EXPECT_TRUE(c->justUnlanded());
}

TEST(BodyVelocityLimit, CapsTheSpeedKeepingTheDirection)
{
    test::PhysicsWorld t;
    Scene& scene = t.Load(json{{"objects",
                                {{{"name", "Body"},
                                  {"components",
                                   {{{"type", "Rigidbody2D"}, {"gravityScale", 0}},
                                    {{"type", "CircleCollider2D"}},
                                    {{"type", "BodyVelocityLimit"}, {"maxVelocity", 5}}}}}}}}
                              .dump());
    auto* body = scene.Find("Body")->GetComponent<Rigidbody2D>();
    const struct {
        Vec2 velocity, expected;
    } cases[] = {{{30, 40}, {3, 4}}, {{3, 0}, {3, 0}}, {{0, -5}, {0, -5}}};
    for (const auto& c : cases) {
        body->SetVelocity(c.velocity);
        t.Steps(1);
        EXPECT_NEAR(body->Velocity().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(body->Velocity().y, c.expected.y, 1e-4f);
    }
}

} // namespace
} // namespace hk
