// Movers on real Box2D: the left-right push flips on its timer with the overshoot dropped and never
// changes size, and a kinematic body is set going once at start and left alone after.
#include "game/objects/Movers.h"

#include "ObjectsFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace hk {
namespace {

using nlohmann::json;
using test::ObjectsWorld;

constexpr float Acceleration = 5.0f; // units per second squared

// The velocity a weightless body of mass 2 gains in each frame of one physics step: the force's
// sign, frame by frame, and its size, which must be the same in every frame.
TEST(MoveLeftRight, FlipsOnItsTimerWithTheOvershootDroppedAndTheForceOnlyChangesSign)
{
    const struct {
        const char* what;
        float changeDirectionTime;
        int startDirection;
        std::vector<int> signs; // of the push in frames 1, 2, ...
    } cases[] = {
        {"shorter than a frame: flips every frame", 0.01f, 1, {1, -1, 1, -1, 1, -1}},
        {"zero: flips every frame", 0.0f, -1, {-1, 1, -1, 1}},
        // 0.05 s in frames of 0.02 s: below 0 in the third frame, then again 0.05 from there (an
        // overshoot carried over would shorten the second phase to two frames).
        {"two and a half frames", 0.05f, 1, {1, 1, 1, -1, -1, -1, 1, 1, 1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectsWorld w;
        w.Build(json::array({test::Ball("Cart", {0, 0},
                            {{{"type", "MoveLeftRight"}, {"moveAcceleration", Acceleration}, {"changeDirectionTime", c.changeDirectionTime},
                              {"startDirection", c.startDirection}}})}));
        Rigidbody2D* cart = w.BodyOf("Cart");
        cart->SetMass(2.0f);
        for (size_t frame = 0; frame < c.signs.size(); ++frame) {
            const float before = cart->Velocity().x;
            w.Steps(1);
            const float gained = cart->Velocity().x - before;
            EXPECT_NEAR(gained, c.signs[frame] * Acceleration * test::StepFrame, 1e-5) << "frame " << frame + 1;
        }
    }
}

TEST(KinematicBodyVelocity, SetsTheBodyGoingOnceAndNeverAgain)
{
    ObjectsWorld w;
    w.Build(json::array({test::Object("Lift", {0, 0},
                          {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
                           {{"type", "BoxCollider2D"}, {"size", {2, 0.4}}},
                           {{"type", "KinematicBodyVelocity"}, {"velocity", {1.5, -0.5}}, {"angularVelocity", 30}}})}));
    Rigidbody2D* lift = w.BodyOf("Lift");
    w.Steps(50); // one second
    EXPECT_NEAR(lift->Position().x, 1.5f, 1e-3);
    EXPECT_NEAR(lift->Position().y, -0.5f, 1e-3);
    EXPECT_NEAR(lift->Rotation(), 30.0f, 1e-2);
    EXPECT_NEAR(lift->AngularVelocity(), 30.0f, 1e-3) << "degrees per second, kept by the kinematic body";

    lift->SetVelocity({});
    lift->SetAngularVelocity(0.0f);
    w.Steps(10);
    EXPECT_EQ(lift->Velocity(), Vec2{}) << "nothing is applied after start";
    EXPECT_EQ(lift->AngularVelocity(), 0.0f);
}

} // namespace
} // namespace hk
