// Fleeing creatures on real Box2D: a running creature pushes along its direction and hops off what
// it stands on, never off walls; the two alarms switch on exactly the creatures they name, once.
#include "game/objects/Fleeing.h"

#include "engine/core/World.h"

#include "ObjectsFixture.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

using nlohmann::json;
using test::ObjectsWorld;
using Strings = std::vector<std::string>;

constexpr float JumpVelocity = 3.0f;

json Creature(const std::string& name, Vec2 at, Vec2 direction, bool run, float radius = 0.35f, float gravity = 1.0f)
{
    return test::Object(name, at,
                        {{{"type", "Rigidbody2D"}, {"gravityScale", gravity}, {"constraints", "FreezeRotation"}},
                         {{"type", "CircleCollider2D"}, {"radius", radius}},
                         {{"type", "RunFromPlayer"}, {"run", run}, {"direction", {direction.x, direction.y}}, {"runAcceleration", 6},
                          {"jumpVelocity", JumpVelocity}}});
}

TEST(RunFromPlayer, RunsAlongItsDirectionAndHopsOnlyOffWhatIsWellBelowIt)
{
    const struct {
        const char* what;
        Vec2 direction;
        bool run;
        float radius;   // the floor's contact lies this far below the body's centre
        bool runsRight;
        bool hops;
    } cases[] = {
        {"not alarmed: sits still", {1, 0}, false, 0.35f, false, false},
        {"zero direction: runs nowhere but still hops", {0, 0}, true, 0.35f, false, true},
        {"running right, hopping", {4, 0}, true, 0.35f, true, true},
        {"ground only 0.2 below: no hop", {1, 0}, true, 0.2f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectsWorld w;
        w.Build({json::parse(test::Floor()), Creature("Chick", {0, c.radius}, c.direction, c.run, c.radius)});
        Rigidbody2D* chick = w.BodyOf("Chick");
        float highest = 0.0f, fastestUp = 0.0f;
        for (int i = 0; i < 60; ++i) {
            w.Steps(1);
            highest = std::max(highest, chick->Position().y - c.radius);
            fastestUp = std::max(fastestUp, chick->Velocity().y);
        }
        EXPECT_EQ(chick->Position().x > 0.5f, c.runsRight) << chick->Position().x;
        if (!c.runsRight) {
            EXPECT_NEAR(chick->Position().x, 0.0f, 1e-3);
        }
        EXPECT_EQ(highest > 0.2f, c.hops) << "highest " << highest;
        if (c.hops) {
            EXPECT_FLOAT_EQ(fastestUp, JumpVelocity);
        }
    }
}

TEST(RunFromPlayer, ARunPressedAgainstAWallDoesNotClimbIt)
{
    ObjectsWorld w;
    // Weightless, pushed right into a wall: the contact is level with the centre.
    w.Build({test::Object("Wall", {1, 0}, {{{"type", "BoxCollider2D"}, {"size", {1, 4}}}}), Creature("Chick", {0.1f, 0}, {1, 0}, true, 0.35f, 0.0f)});
    w.Steps(60);
    EXPECT_EQ(w.BodyOf("Chick")->Velocity().y, 0.0f);
}

// Three creatures far apart; the alarm names some of them, the rest of its references empty.
json Flock()
{
    return {Creature("C1", {-6, 3}, {}, false, 0.35f, 0.0f), Creature("C2", {0, 3}, {}, false, 0.35f, 0.0f),
            Creature("C3", {6, 3}, {}, false, 0.35f, 0.0f)};
}

std::vector<bool> Running(const ObjectsWorld& w)
{
    std::vector<bool> out;
    for (const char* name : {"C1", "C2", "C3"}) {
        GameObject* o = w.Find(name);
        out.push_back(o && o->GetComponent<RunFromPlayer>()->run);
    }
    return out;
}

struct AlarmCase {
    const char* what;
    std::vector<const char*> references; // runFromPlayer1..3, null for empty
    std::vector<bool> running;
};
const AlarmCase AlarmCases[] = {
    {"all three", {"C1", "C2", "C3"}, {true, true, true}},
    {"the first only", {"C1", nullptr, nullptr}, {true, false, false}},
    {"the last only", {nullptr, nullptr, "C3"}, {false, false, true}},
    {"none", {nullptr, nullptr, nullptr}, {false, false, false}},
};

void Name(json& alarm, const AlarmCase& c)
{
    for (int i = 0; i < 3; ++i) {
        const char* ref = c.references[static_cast<size_t>(i)];
        alarm["runFromPlayer" + std::to_string(i + 1)] = ref ? json(ref) : json(nullptr);
    }
}

TEST(RunFromPlayerOnMove, AlarmsThePresentCreaturesOnceItsBodyMovesFasterThanItsThreshold)
{
    for (const auto& c : AlarmCases) {
        SCOPED_TRACE(c.what);
        ObjectsWorld w;
        json alarm{{"type", "RunFromPlayerOnMove"}, {"moveVelocity", 1.0}};
        Name(alarm, c);
        json objects = Flock();
        objects.push_back(test::Ball("Bridge", {0, -3}, {alarm}));
        w.Build(objects);
        Rigidbody2D* bridge = w.BodyOf("Bridge");
        bridge->SetVelocity({0.9f, 0});
        w.Steps(5);
        EXPECT_EQ(Running(w), (std::vector<bool>{false, false, false})) << "not fast enough";
        bridge->SetVelocity({0.8f, -0.8f}); // 1.13 units/s
        w.Steps(2);
        EXPECT_EQ(Running(w), c.running);
        EXPECT_EQ(w.Sounds(), Strings{"Bridge"});
        bridge->SetVelocity({0, 0});
        w.Steps(2);
        bridge->SetVelocity({3, 0});
        w.Steps(2);
        EXPECT_EQ(w.Sounds().size(), 1u) << "once only";
    }
}

TEST(RunFromPlayerTrigger, AlarmsThePresentCreaturesSilentlyWhenAnythingEnters)
{
    for (const auto& c : AlarmCases) {
        SCOPED_TRACE(c.what);
        ObjectsWorld w;
        json alarm{{"type", "RunFromPlayerTrigger"}};
        Name(alarm, c);
        json objects = Flock();
        objects.push_back(test::Area("Alarm", {0, -3}, {2, 2}, alarm));
        objects.push_back(test::Ball("Rock", {0, -8}));
        w.Build(objects);
        w.Steps(3);
        EXPECT_EQ(Running(w), (std::vector<bool>{false, false, false}));
        w.BodyOf("Rock")->SetPosition({0, -3});
        w.Steps(2);
        EXPECT_EQ(Running(w), c.running);
        EXPECT_TRUE(w.Sounds().empty());
        EXPECT_TRUE(w.Get<RunFromPlayerTrigger>("Alarm")->Done());
    }
}

// A creature that fell off the field and was destroyed before the alarm is skipped, not touched.
TEST(RunFromPlayerTrigger, SkipsACreatureDestroyedBeforeTheAlarm)
{
    ObjectsWorld w;
    json objects = Flock();
    objects.push_back(test::Area("Alarm", {0, -3}, {2, 2}, {{"type", "RunFromPlayerTrigger"}, {"runFromPlayer1", "C1"}, {"runFromPlayer2", "C2"}}));
    objects.push_back(test::Ball("Rock", {0, -8}));
    w.Build(objects);
    World::Destroy(w.Find("C1"));
    w.Steps(2);
    w.BodyOf("Rock")->SetPosition({0, -3});
    w.Steps(2);
    EXPECT_EQ(Running(w), (std::vector<bool>{false, true, false}));
}

} // namespace
} // namespace hk
