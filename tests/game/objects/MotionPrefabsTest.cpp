// The shipped prefabs of the motion kit (ObjectPrefabs checks that each carries its component): a
// bad scene value is a load error naming its field, and the ones with a mechanism of their own
// work as dropped into a scene (the fan throws the character up, the pool lets its shoal loose,
// the mover swings about where it stands, the rope's art spans its joint, the bridge alarms).
#include "engine/physics/Joint2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/Chasers.h"
#include "game/objects/Fleeing.h"
#include "game/player/Tag.h"

#include "ObjectsFixture.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

using nlohmann::json;
using test::ObjectsWorld;
using Strings = std::vector<std::string>;

TEST(MotionPrefabs, AScenesValueOutOfRangeIsALoadErrorNamingItsField)
{
    const struct {
        json component;
        const char* field;
    } cases[] = {
        {{{"type", "MoveLeftRight"}, {"changeDirectionTime", -1}}, "changeDirectionTime"},
        {{{"type", "MoveLeftRight"}, {"startDirection", 0}}, "startDirection"},
        {{{"type", "MoveLeftRight"}, {"moveAcceleration", 1e39}}, "moveAcceleration"}, // infinite as a float
        {{{"type", "KinematicBodyVelocity"}, {"velocity", {0, 1e39}}}, "velocity"},
        {{{"type", "RunFromPlayer"}, {"direction", {1e39, 0}}}, "direction"},
        {{{"type", "RunFromPlayerOnMove"}, {"moveVelocity", -0.5}}, "moveVelocity"},
        {{{"type", "FollowPlayer"}, {"acceleration", -1e39}}, "acceleration"},
        {{{"type", "Fans"}, {"jumpVelocity", 1e39}}, "jumpVelocity"},
        {{{"type", "GravityOverride"}, {"gravity", {0, -1e39}}}, "gravity"},
        {{{"type", "LimitAngularVelocity"}, {"maxAngularVelocity", -10}}, "maxAngularVelocity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component.dump());
        ObjectsWorld w;
        try {
            w.Build(json::array({test::Ball("Thing", {0, 0}, json::array({c.component}))}));
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("field '") + c.field + "'"), std::string::npos) << e.what();
        }
    }
}

TEST(MotionPrefabs, TheFanThrowsTheCharacterUp)
{
    ObjectsWorld w;
    w.Build({{{"prefab", "Fan"}, {"position", {0, 0}}}, test::Player({0, 1.5f}, 1.0f)});
    Rigidbody2D* player = w.BodyOf("PlayerBody");
    float highest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        w.Steps(1);
        highest = std::max(highest, player->Position().y);
    }
    EXPECT_GT(highest, 4.0f) << "11 units/s up: about 6 units high";
    EXPECT_EQ(w.Sounds().front(), "Fans");
}

TEST(MotionPrefabs, ThePoolLetsItsWholeShoalLooseOnTheCharacter)
{
    ObjectsWorld w;
    w.Build({{{"prefab", "PiranhaPool"}, {"position", {0, 0}}}, test::Player({8, 3})});
    const char* fishes[] = {"PiranhaPool/Piranha1", "PiranhaPool/Piranha2", "PiranhaPool/Piranha3"};
    w.Steps(25);
    for (const char* f : fishes) {
        EXPECT_FALSE(w.Get<FollowPlayer>(f)->enabled()) << f;
        // The hook bounces off a fish instead of sticking: that bounce is what ends its chase.
        EXPECT_TRUE(Tag::IsBounce(w.Find(f))) << f;
    }
    Rigidbody2D* player = w.BodyOf("PlayerBody");
    player->SetPosition({0, 0.8f}); // in the water
    w.Steps(2);
    player->SetPosition({0, 3.5f}); // hanging above it
    std::vector<float> before;
    for (const char* f : fishes) before.push_back(Distance(w.BodyOf(f)->Position(), player->Position()));
    w.Steps(25);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(w.Get<FollowPlayer>(fishes[i])->enabled()) << fishes[i];
        EXPECT_LT(Distance(w.BodyOf(fishes[i])->Position(), player->Position()), before[i] - 0.3f) << fishes[i];
    }
    EXPECT_EQ(w.Count("LevelAutoRestarted"), 0);
    const Strings sounds = w.Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Piranhas"), 1);
}

// From rest the first push carries it off by a little; after that it turns back at the same two
// points, round trip after round trip, instead of drifting.
TEST(MotionPrefabs, TheMoverSwingsBetweenTheSameTwoPointsWithoutDrifting)
{
    ObjectsWorld w;
    w.Build(json::array({{{"prefab", "Mover"}, {"position", {0, 0}}}}));
    Rigidbody2D* mover = w.BodyOf("Mover");
    w.Steps(200); // the first round trip
    struct Span {
        float left = 1e9f, right = -1e9f;
    } spans[2];
    for (Span& span : spans) {
        for (int i = 0; i < 500; ++i) { // 10 s: two and a half round trips of 4 s
            w.Steps(1);
            span.left = std::min(span.left, mover->Position().x);
            span.right = std::max(span.right, mover->Position().x);
        }
    }
    EXPECT_NEAR(spans[1].left, spans[0].left, 0.05f);
    EXPECT_NEAR(spans[1].right, spans[0].right, 0.05f);
    EXPECT_GT(spans[0].right - spans[0].left, 2.0f) << "a visible swing";
    EXPECT_NEAR(mover->Position().y, 0.0f, 1e-3) << "held at its height";
}

// The rope's art is one length unit of 21/128 world units: stretched by the fixed factor it must
// end exactly on the weight's ring and the anchor's.
TEST(MotionPrefabs, TheRopeSpriteSpansItsJointFromRingToRing)
{
    ObjectsWorld w;
    w.Build(json::array({{{"prefab", "DistanceRope"}, {"position", {0, 5}}}}));
    w.Run(1.0);
    const GameObject* rope = w.Find("DistanceRope/Rope");
    const auto* sprite = rope->GetComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    const Vec2 a = w.Find("DistanceRope/WeightRing")->transform.Position();
    const Vec2 b = w.Find("DistanceRope/AnchorRing")->transform.Position();
    const Vec2 scale = rope->transform.localScale;
    const Vec2 start = rope->transform.TransformPoint(sprite->offset - Vec2{0, sprite->size.y * 0.5f});
    const Vec2 end = rope->transform.TransformPoint(sprite->offset + Vec2{0, sprite->size.y * 0.5f});
    EXPECT_NEAR(Distance(start, a), 0.0f, 1e-3);
    EXPECT_NEAR(Distance(end, b), 0.0f, 1e-3);
    EXPECT_NEAR(scale.y * sprite->size.y, w.Get<DistanceJoint2D>("DistanceRope/Weight")->Distance(), 0.02f) << "hangs taut";
}

TEST(MotionPrefabs, TheBridgeAlarmsItsChicksWhenTheCharacterLandsOnIt)
{
    ObjectsWorld w;
    w.Build({{{"prefab", "AlarmBridge"}, {"position", {0, 0}},
              {"overrides", {{{"path", "Plank"}, {"components", {{"RunFromPlayerOnMove", {{"runFromPlayer2", "Chick"}}}}}}}}},
             {{"prefab", "FleeingChick"}, {"name", "Chick"}, {"position", {6, 0}}},
             json::parse(R"({"name": "Ground", "position": [6, -0.85], "components": [{"type": "BoxCollider2D", "size": [4, 1]}]})"),
             test::Player({1.2f, 1.0f}, 1.0f)});
    w.Run(0.3);
    EXPECT_FALSE(w.Get<RunFromPlayer>("Chick")->run) << "the bridge stands still until the character comes";
    w.Run(1.5);
    EXPECT_TRUE(w.Get<RunFromPlayer>("Chick")->run);
    EXPECT_EQ(w.Sounds(), Strings{"Bridge"});
}

TEST(MotionPrefabs, TheRollersFaceRidesOnTheBallAndStaysUpright)
{
    ObjectsWorld w;
    w.Build({json::parse(test::Floor()), {{"prefab", "Roller"}, {"position", {0, 0.6}}}});
    Rigidbody2D* ball = w.BodyOf("Roller/Ball");
    ball->SetAngularVelocity(-360);
    ball->SetVelocity({3, 0});
    w.Run(0.5);
    const GameObject* face = w.Find("Roller/Face");
    EXPECT_NEAR(Distance(face->transform.Position(), ball->Position()), 0.0f, 1e-4);
    EXPECT_GT(std::fabs(ball->Rotation()), 45.0f) << "the ball rolled";
    EXPECT_EQ(face->transform.Rotation(), 0.0f);
    // The face is art of no body, which draws behind the bodies of its own sorting layer: it
    // must sit on a layer above the ball's.
    const auto* eye = w.Find("Roller/Face/EyeLeft")->GetComponent<SpriteRenderer>();
    const auto* shell = w.Find("Roller/Ball")->GetComponent<SpriteRenderer>();
    EXPECT_TRUE(DrawsBefore(*shell, *eye));
}

} // namespace
} // namespace hk
