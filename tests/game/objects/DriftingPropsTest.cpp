// Drifting props on real Box2D: the balloon and the bird swing over their own ranges and sides,
// the basket sets off to the right, the big wooden ball is kept rolling only while it is high.
#include "game/objects/DriftingProps.h"

#include "ObjectsFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace hk {
namespace {

using nlohmann::json;
using test::ObjectsWorld;

TEST(BalloonAndBird, SwingOverTheirOwnRangeFromTheirOwnSide)
{
    // Start x 2, radius 1.5, a quarter turn a second: one swing there and back is 2 pi / 0.25 s.
    const struct {
        const char* type;
        float min, max;   // world x
        float firstStep;  // sign of the first move
    } cases[] = {
        {"Balloon", 2.0f, 5.0f, 1.0f},
        {"Bird", -1.0f, 2.0f, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ObjectsWorld w;
        w.Build(json::array({test::Object("Flyer", {2, 3}, {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}}, {{"type", "CircleCollider2D"}, {"radius", 0.4}},
                                                 {{"type", c.type}, {"angularVelocity", 0.25}, {"radius", 1.5}}})}));
        Rigidbody2D* body = w.BodyOf("Flyer");
        float lo = 2.0f, hi = 2.0f, first = 0.0f;
        for (int i = 0; i < 1500; ++i) { // 30 s: more than one swing
            w.Steps(1);
            const Vec2 p = body->Position();
            if (first == 0.0f && p.x != 2.0f) first = p.x - 2.0f;
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
            ASSERT_FLOAT_EQ(p.y, 3.0f);
        }
        EXPECT_GT(first * c.firstStep, 0.0f);
        EXPECT_NEAR(lo, c.min, 0.01f);
        EXPECT_NEAR(hi, c.max, 0.01f);
    }
}

TEST(BalloonAndBird, TheBirdsPictureFacesTheWayItFlies)
{
    // The prefab's bird: 1 radian a second, so it flies left for pi seconds, then right.
    ObjectsWorld w;
    w.Build({{{"prefab", "Bird"}, {"name", "Bird"}}});
    const Transform& picture = w.Find("Bird")->FindChild("Picture")->transform;
    const Rigidbody2D* body = w.BodyOf("Bird");
    w.Run(1.0);
    EXPECT_FLOAT_EQ(picture.localScale.x, 1.0f) << "drawn facing left";
    w.Run(3.0);
    ASSERT_GT(body->Position().x, -3.9f) << "on its way back";
    EXPECT_FLOAT_EQ(picture.localScale.x, -1.0f);
    EXPECT_FLOAT_EQ(w.Find("Bird")->transform.localScale.x, 1.0f) << "the body and its collider stay as they are";
}

TEST(BalloonBasket, SendsItsBodyOffToTheRightAtTheStart)
{
    ObjectsWorld w;
    w.Build(json::array({test::Ball("Basket", {0, 0}, {{{"type", "BalloonBasket"}, {"body", "."}}})}));
    w.Steps(1);
    EXPECT_FLOAT_EQ(w.BodyOf("Basket")->Velocity().x, 1.5f);
    EXPECT_FLOAT_EQ(w.BodyOf("Basket")->Velocity().y, 0.0f);
    w.Run(2.0);
    EXPECT_NEAR(w.BodyOf("Basket")->Position().x, 3.0f, 0.05f) << "and leaves it drifting";
}

TEST(BallWoodBig, IsKeptRollingClockwiseOnlyWhileAboveItsHeight)
{
    const struct {
        float y;
        bool held;
    } cases[] = {{3.5f, true}, {2.96f, true}, {2.9f, false}, {-2.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y);
        ObjectsWorld w;
        w.Build(json::array({test::Ball("Ball", {0, c.y}, {{{"type", "BallWoodBig"}}})}));
        Rigidbody2D* ball = w.BodyOf("Ball");
        ball->SetAngularVelocity(90.0f);
        w.Steps(3);
        if (c.held) {
            EXPECT_NEAR(ball->AngularVelocity(), BallWoodBig::RollAngularVelocity, 0.5f);
        } else {
            EXPECT_NEAR(ball->AngularVelocity(), 90.0f, 2.0f);
        }
    }
}

} // namespace
} // namespace hk
