// The cannon ball and the jumping case on real Box2D: the cannon holds the level camera until its
// ball first goes faster than 1 unit/s, then hands it to the candy once and never again; the case
// jumps only when touched left of x = 0.4 and stays armed for a later touch there.
#include "game/objects/Launches.h"

#include "engine/camera2d/CameraController2D.h"

#include "ObjectsFixture.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

using nlohmann::json;
using test::ObjectsWorld;

json LevelCamera()
{
    return test::Object("LevelCamera", {0, 0},
                        {{{"type", "Camera"}, {"orthographicSize", 7}}, {{"type", "CameraController2D"}}, {{"type", "LevelCamera"}}});
}

std::vector<std::string> TargetNames(ObjectsWorld& w)
{
    std::vector<std::string> names;
    for (const auto& t : w.Get<CameraController2D>("LevelCamera")->CameraTargets()) {
        if (t.fadeRate >= 0.0f) names.push_back(t.object->name);
    }
    return names;
}

TEST(CannonBall, HandsTheCameraToTheCandyOnceAtTheFirstSpeedAboveOne)
{
    using Names = std::vector<std::string>;
    ObjectsWorld w;
    w.Build({LevelCamera(), test::Ball("Candy", {6, 0}, {{{"type", "Candy"}}}), test::Ball("Ball", {-4, 0}),
             test::Object("Cannon", {-4, 0}, {{{"type", "CannonBall"}, {"body", "Ball"}}})});
    auto* controller = w.Get<CameraController2D>("LevelCamera");
    controller->AddCameraTarget(w.Find("Ball"));
    w.Step(1);
    EXPECT_EQ(TargetNames(w), Names{"Cannon"}) << "the cannon's targets replace the level's";
    Rigidbody2D* ball = w.BodyOf("Ball");
    ball->SetVelocity({1.0f, 0.0f});
    w.Step(5);
    EXPECT_FALSE(w.Get<CannonBall>("Cannon")->Done()) << "1.0 is not faster than 1.0";
    ball->SetVelocity({0.8f, 0.8f});
    w.Step(1);
    EXPECT_TRUE(w.Get<CannonBall>("Cannon")->Done());
    EXPECT_EQ(TargetNames(w), Names{"Candy"});
    // Slow again, then fast again: nothing more happens.
    ball->SetVelocity({});
    w.Step(2);
    controller->AddCameraTarget(w.Find("Ball"));
    ball->SetVelocity({5.0f, 0.0f});
    w.Step(5);
    EXPECT_EQ(TargetNames(w), (Names{"Candy", "Ball"}));
    EXPECT_EQ(w.Sounds(), std::vector<std::string>{"Cannon"});
}

TEST(CannonBall, WithoutALevelCameraOrACandyStillFiresOnce)
{
    ObjectsWorld w;
    w.Build({test::Ball("Ball", {-4, 0}, json::array(), "", 0.0f), test::Object("Cannon", {-4, 0}, {{{"type", "CannonBall"}, {"body", "Ball"}}})});
    w.Step(1);
    w.BodyOf("Ball")->SetVelocity({3.0f, 0.0f});
    w.Step(3);
    EXPECT_EQ(w.Sounds(), std::vector<std::string>{"Cannon"});
}

// A weightless case at (x, 0) and the player dropping onto it from above.
struct CaseScene {
    ObjectsWorld w;
    explicit CaseScene(float x)
    {
        w.Build({test::Object("Case", {x, 0}, {{{"type", "Rigidbody2D"}, {"gravityScale", 0}, {"mass", 2}},
                                                 {{"type", "BoxCollider2D"}, {"size", {1, 1}}},
                                                 {{"type", "CaseWood"}}}),
                 test::Player({x, 1.5f})});
    }
    Rigidbody2D* Case() { return w.BodyOf("Case"); }
    // The player comes down on the case from just above, wherever the case now stands; returns
    // the case's velocity right after the step of the touch (the impulse comes with its report).
    Vec2 Touch()
    {
        Rigidbody2D* player = w.BodyOf("PlayerBody");
        Case()->SetVelocity({});
        Case()->SetAngularVelocity(0.0f);
        Case()->SetRotation(0.0f);
        player->SetPosition(Case()->Position() + Vec2{0.0f, 1.0f});
        player->SetVelocity({0.0f, -4.0f});
        for (int i = 0; i < 15; ++i) {
            w.Steps(1);
            if (player->Velocity().y > -4.0f) return Case()->Velocity();
        }
        ADD_FAILURE() << "the player never touched the case";
        return {};
    }
};

TEST(CaseWood, JumpsUpAndLeftOnlyWhenTouchedLeftOfPointFour)
{
    const struct {
        float x;
        bool jumps;
    } cases[] = {{-3.0f, true}, {0.39f, true}, {0.4f, false}, {2.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case at x " << c.x);
        CaseScene s(c.x);
        const Vec2 v = s.Touch();
        EXPECT_EQ(s.w.Get<CaseWood>("Case")->Done(), c.jumps);
        if (c.jumps) {
            // The impulse gives (-7, 7) whatever the mass; the player's landing takes a little off.
            EXPECT_NEAR(v.x, CaseWood::JumpVelocity.x, 1e-3);
            EXPECT_GT(v.y, 4.0f);
        } else {
            EXPECT_NEAR(v.x, 0.0f, 1e-3);
            EXPECT_LT(v.y, 0.0f) << "pushed down by the player, no more";
        }
    }
}

TEST(CaseWood, TouchedRightOfTheLineStaysArmedAndJumpsAtTheFirstTouchLeftOfIt)
{
    CaseScene s(1.0f);
    EXPECT_NEAR(s.Touch().x, 0.0f, 1e-3);
    ASSERT_FALSE(s.w.Get<CaseWood>("Case")->Done());
    s.Case()->SetPosition({-1.0f, 0.0f});
    EXPECT_NEAR(s.Touch().x, CaseWood::JumpVelocity.x, 1e-3);
    EXPECT_TRUE(s.w.Get<CaseWood>("Case")->Done());
    // Spent: another touch does not jump it again.
    s.Case()->SetPosition({-1.0f, 0.0f});
    EXPECT_NEAR(s.Touch().x, 0.0f, 1e-3);
}

} // namespace
} // namespace hk
