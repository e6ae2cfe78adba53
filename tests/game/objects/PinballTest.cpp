// The bumper and the flipper on real Box2D: the bumper's push points from where it stood at start
// to the player, whatever the bounce; the flipper's motor runs exactly while the player touches it.
#include "game/objects/Pinball.h"

#include "engine/physics/Joint2D.h"

#include "ObjectsFixture.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

using nlohmann::json;
using test::ObjectsWorld;

// A kinematic bumper of radius 0.5 at the origin, the player coming at it.
struct Bumper {
    ObjectsWorld w;
    Bumper(float impulse, Vec2 player, Vec2 velocity)
    {
        w.Build({test::Object("Bumper", {0, 0}, {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
                                                 {{"type", "CircleCollider2D"}, {"radius", 0.5}},
                                                 {{"type", "PinBall"}, {"impulse", impulse}}}),
                 test::Player(player)});
        w.Step(1);
        w.BodyOf("PlayerBody")->SetVelocity(velocity);
    }
};

TEST(PinBall, PushesThePlayerAwayFromWhereTheBumperStoodAtStart)
{
    const struct {
        const char* what;
        Vec2 player, velocity;
        Vec2 movedTo; // the bumper after start
    } cases[] = {
        {"from above", {0, 2}, {0, -5}, {0, 0}},
        {"from the right", {2, 0}, {-5, 0}, {0, 0}},
        {"from below and to the left", {-1.5f, -1.5f}, {4, 4}, {0, 0}},
        // Moved after start: hit from above at its new place, pushed away from the old one.
        {"moved", {3, 2}, {0, -5}, {3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same run without a push shows what the bounce alone does.
        Bumper plain(0.0f, c.player, c.velocity), pushed(3.0f, c.player, c.velocity);
        for (Bumper* b : {&plain, &pushed}) b->w.BodyOf("Bumper")->SetPosition(c.movedTo);
        int step = 0;
        while (pushed.w.Sounds().empty() && step++ < 60) {
            plain.w.Steps(1);
            pushed.w.Steps(1);
        }
        ASSERT_EQ(pushed.w.Sounds(), std::vector<std::string>{"PinballBall"});
        const Vec2 at = pushed.w.BodyOf("PlayerBody")->Position();
        const Vec2 push = pushed.w.BodyOf("PlayerBody")->Velocity() - plain.w.BodyOf("PlayerBody")->Velocity();
        const Vec2 expected = at.Normalized() * 3.0f; // the player's mass is 1
        EXPECT_NEAR(push.x, expected.x, 1e-3);
        EXPECT_NEAR(push.y, expected.y, 1e-3);
    }
}

TEST(PinLeg, RunsItsMotorWhileThePlayerTouchesIt)
{
    ObjectsWorld w;
    w.Build({test::Object("Flipper", {0, 0}, {{{"type", "Rigidbody2D"}, {"gravityScale", 0}},
                                              {{"type", "BoxCollider2D"}, {"size", {2, 0.3}}},
                                              {{"type", "HingeJoint2D"}, {"anchor", {-0.9, 0}}, {"useMotor", false},
                                               {"useLimits", true}, {"limits", {{"min", -10}, {"max", 40}}},
                                               {"motor", {{"motorSpeed", 300}, {"maxMotorTorque", 1000}}}},
                                              {{"type", "PinLeg"}}}),
             test::Object("Brick", {-0.5f, 0.5f}, {{{"type", "Rigidbody2D"}}, {{"type", "BoxCollider2D"}, {"size", {0.4, 0.4}}}}),
             test::Player({0.5f, 3.0f}, 1.0f)});
    auto* hinge = w.Get<HingeJoint2D>("Flipper");
    w.Run(0.3);
    EXPECT_FALSE(hinge->UseMotor()) << "the brick is not the player";
    w.Run(0.6);
    EXPECT_TRUE(hinge->UseMotor());
    EXPECT_EQ(w.Sounds(), std::vector<std::string>{"PinballTap"});
    w.BodyOf("PlayerBody")->SetPosition({8.0f, 8.0f});
    w.Steps(2);
    EXPECT_FALSE(hinge->UseMotor());
}

} // namespace
} // namespace hk
