// Breakables on real Box2D: the brick wall counts only fast hits from the right, each one faster
// than the last, fades by a step per hit and falls apart on the last; the bridge gives under a
// real load on its joint, and drops the candy from the camera and the press; the big stone
// crumbles at the player's touch only.
#include "game/objects/Breakables.h"

#include "engine/camera2d/CameraController2D.h"
#include "engine/core/World.h"
#include "engine/physics/Joint2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/input/LevelPointer.h"

#include "ObjectsFixture.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

using nlohmann::json;
using test::ObjectsWorld;
using Strings = std::vector<std::string>;

// A wall trigger at the origin, its face sprite on it, two frozen bricks to its left, and a
// weightless ball to throw through it.
json WallScene(int hitNumber)
{
    auto brick = [](const char* name, float y) {
        return test::Object(name, {-1.0f, y}, {{{"type", "Rigidbody2D"}, {"constraints", "FreezeAll"}}, {{"type", "BoxCollider2D"}, {"size", {0.8, 0.4}}}});
    };
    json wall = test::Area("Wall", {0, 0}, {0.5f, 2.0f},
                           {{"type", "BrickWall"}, {"breakVelocity", 3}, {"breakVelocityPlus", 1}, {"breakAlphaMinus", 0.3},
                            {"breakHitNumber", hitNumber}, {"sprite", "."}, {"brickBodies", {"BrickLow", "BrickHigh"}}});
    wall["components"].push_back({{"type", "SpriteRenderer"}});
    return {wall, brick("BrickLow", -0.25f), brick("BrickHigh", 0.25f), test::Ball("Ball", {3, 3})};
}

// Sends the ball through the wall's trigger at `vx` (leftwards when negative) and takes it away.
void Throw(ObjectsWorld& w, float vx)
{
    Rigidbody2D* ball = w.BodyOf("Ball");
    ball->SetPosition({vx < 0.0f ? 1.5f : -0.4f, 0.0f});
    ball->SetVelocity({vx, 0.0f});
    w.Steps(30);
    ball->SetPosition({3, 3});
    ball->SetVelocity({});
    w.Steps(2);
}

TEST(BrickWall, CountsOnlyHitsFromTheRightEachFasterThanTheLastAndFallsApartOnTheLast)
{
    const struct {
        const char* what;
        int hitNumber;
        std::vector<float> throws; // ball velocities, units per second
        std::vector<float> alphas; // the face's opacity after each throw (0: the wall is gone)
        int walls;                 // "Wall" sounds in all
        bool lowBrickGone = false; // destroyed before the throws (a destroy area took it)
    } cases[] = {
        {"one hit breaks it at once, without a fade", 1, {-3.5f}, {0.0f}, 1},
        {"a slow hit never counts", 1, {-2.5f, -2.9f}, {1.0f, 1.0f}, 0},
        {"hits moving right never count", 1, {10.0f}, {1.0f}, 0},
        {"each hit fades it; the next must be faster", 3, {-3.5f, -3.5f, -4.5f, -5.5f}, {0.7f, 0.7f, 0.4f, 0.0f}, 3},
        {"a brick already gone is skipped", 1, {-3.5f}, {0.0f}, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectsWorld w;
        w.Build(WallScene(c.hitNumber));
        GameObject* wall = w.Find("Wall");
        auto* face = wall->GetComponent<SpriteRenderer>();
        const Vec2 brickAt = w.BodyOf("BrickLow")->Position();
        if (c.lowBrickGone) World::Destroy(w.Find("BrickLow"));
        for (size_t i = 0; i < c.throws.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "throw " << i + 1);
            Throw(w, c.throws[i]);
            if (c.alphas[i] == 0.0f) {
                EXPECT_EQ(w.Find("Wall"), nullptr) << "the wall's own object is gone";
            } else {
                ASSERT_NE(w.Find("Wall"), nullptr);
                EXPECT_NEAR(face->color.a, c.alphas[i], 1e-5f);
                EXPECT_EQ(face->color.r + face->color.g + face->color.b, 3.0f) << "white";
            }
        }
        EXPECT_EQ(w.Sounds(), Strings(static_cast<size_t>(c.walls), "Wall"));
        const bool broken = c.alphas.back() == 0.0f;
        if (!c.lowBrickGone) {
            EXPECT_EQ(w.BodyOf("BrickLow")->Constraints() == RigidbodyConstraints2D::None, broken);
        }
        w.Run(1.0);
        EXPECT_EQ(w.BodyOf("BrickHigh")->Position().y < brickAt.y, broken) << "freed bricks fall apart";
    }
}

// The bridge prefab, a level camera following a candy, and a ball of `mass` dropped from `height`
// above the deck.
struct BridgeWorld : ObjectsWorld {
    int pointerUps = 0;
    int subscription = 0;

    BridgeWorld(float mass, float height)
    {
        json camera = test::Object("LevelCamera", {0, 0}, {{{"type", "Camera"}}, {{"type", "CameraController2D"}}, {{"type", "LevelCamera"}}});
        json weight = test::Object("Weight", {0.0f, 0.52f + height}, {{{"type", "Rigidbody2D"}, {"mass", mass}}, {{"type", "CircleCollider2D"}, {"radius", 0.4}}});
        Build({camera, test::Object("Candy", {5, 0}, json::array()), weight,
               {{"prefab", "BreakBridge"}, {"name", "Bridge"}, {"overrides", {{{"path", "Deck"}, {"components", {{"BreakBridge", {{"candy", "Candy"}}}}}}}}}});
        Find("LevelCamera")->GetComponent<CameraController2D>()->AddCameraTarget(Find("Candy"));
        subscription = LevelPointer::PointerUp.Subscribe([this] { ++pointerUps; });
    }
    ~BridgeWorld() { LevelPointer::PointerUp.Unsubscribe(subscription); }
    size_t Targets() { return Find("LevelCamera")->GetComponent<CameraController2D>()->CameraTargets().size(); }
};

TEST(BreakBridge, HoldsWhatRestsOnItGivesUnderAFallAndThenDropsTheCandyFromTheCameraAndThePress)
{
    // The deck weighs 2 kg; its weak end gives at 45 N: the player standing on it is carried, the
    // player landing on it from a jump is not.
    const struct {
        float mass;   // kg
        float height; // units above the deck
        bool breaks;
    } cases[] = {{1.0f, 0.0f, false}, {1.0f, 2.0f, true}, {20.0f, 2.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mass << " kg from " << c.height);
        BridgeWorld w(c.mass, c.height);
        GameObject* deck = w.Find("Bridge")->FindChild("Deck");
        w.Run(2.0);
        std::vector<HingeJoint2D*> hinges;
        deck->GetComponents(hinges);
        EXPECT_EQ(hinges.size(), c.breaks ? 1u : 2u) << "only the weak end gives";
        EXPECT_EQ(deck->GetComponent<BreakBridge>()->Breaks(), c.breaks ? 1 : 0);
        EXPECT_EQ(w.Sounds(), c.breaks ? Strings{"Bridge"} : Strings{});
        EXPECT_EQ(w.Targets(), c.breaks ? 0u : 1u);
        EXPECT_EQ(w.pointerUps, c.breaks ? 1 : 0);
        if (c.breaks) {
            EXPECT_LT(deck->transform.Position().y, -1.0f) << "the deck swings down from its other end";
        } else {
            EXPECT_NEAR(deck->transform.Position().y, 0.0f, 0.1f);
        }
    }
}

TEST(BigStone, CrumblesAtThePlayersFirstTouchOnly)
{
    for (bool player : {false, true}) {
        SCOPED_TRACE(player ? "the player" : "another body");
        ObjectsWorld w;
        json stone = test::Object("Stone", {0, 0}, {{{"type", "Rigidbody2D"}, {"gravityScale", 0}}, {{"type", "BoxCollider2D"}, {"size", {1, 1}}},
                                                    {{"type", "SpriteRenderer"}}, {{"type", "BigStone"}}});
        w.Build({stone, player ? test::Player({2, 0}) : test::Ball("Rock", {2, 0})});
        Rigidbody2D* toucher = player ? w.BodyOf("PlayerBody") : w.BodyOf("Rock");
        toucher->SetVelocity({-5, 0});
        auto* sprite = w.Get<SpriteRenderer>("Stone");
        w.Run(0.5);
        if (!player) {
            EXPECT_FALSE(w.Get<BigStone>("Stone")->Done());
            EXPECT_FLOAT_EQ(sprite->opacity, 1.0f);
            EXPECT_TRUE(w.Sounds().empty());
            continue;
        }
        ASSERT_TRUE(w.Get<BigStone>("Stone")->Done());
        EXPECT_GT(sprite->opacity, 0.3f);
        EXPECT_LT(sprite->opacity, 0.9f);
        EXPECT_NE(w.Find("Stone"), nullptr) << "still there while it fades";
        w.Run(1.0);
        EXPECT_EQ(w.Find("Stone"), nullptr);
        EXPECT_EQ(w.Sounds(), Strings{"Bridge"});
    }
}

} // namespace
} // namespace hk
