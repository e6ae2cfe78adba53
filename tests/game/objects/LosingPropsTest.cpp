// Props that lose the level by themselves: the football, the car and the pumpkin press lose only
// strictly past their thresholds and only once; the car-crush note needs both contacts in one step.
#include "game/objects/LosingProps.h"

#include "engine/physics/Joint2D.h"

#include "ObjectsFixture.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

using nlohmann::json;
using test::ObjectsWorld;

// The prop `type` at `prop`, the player at `player`; frames of a 60th of a second.
int RestartsOf(const char* type, Vec2 prop, Vec2 player)
{
    ObjectsWorld w;
    w.Build({test::Object("Prop", prop, {{{"type", type}}}), test::Player(player)});
    w.Step(30);
    return w.Restarts();
}

TEST(Football, LosesOnlyWhenThePlayerIsMoreThanTwoUnitsPastTheBall)
{
    const struct {
        float ballX, playerX;
        int restarts;
    } cases[] = {
        {1.0f, 3.0f, 0},    // exactly 2.0 past
        {1.0f, 3.01f, 1},
        {1.0f, -5.0f, 0},   // behind the ball, however far
        {-4.0f, 8.0f, 1},   // far past: still only once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ball " << c.ballX << ", player " << c.playerX);
        EXPECT_EQ(RestartsOf("Football", {c.ballX, 0}, {c.playerX, 3}), c.restarts);
    }
}

TEST(Car, LosesOnlyWhenTheCarIsPastSevenAndThePlayerShortOfFourAndAHalf)
{
    const struct {
        float carX, playerX;
        int restarts;
    } cases[] = {
        {7.0f, 0.0f, 0},  // the car exactly at 7.0
        {7.01f, 4.5f, 0}, // the player exactly at 4.5
        {7.01f, 4.49f, 1},
        {12.0f, -9.0f, 1}, // far gone: still only once
        {6.0f, -9.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "car " << c.carX << ", player " << c.playerX);
        EXPECT_EQ(RestartsOf("Car", {c.carX, 0}, {c.playerX, 3}), c.restarts);
    }
}

// Halves on slider joints to the world: each half's translation is its x (the line runs along x
// from a fixed anchor at x = 0). Motors at speed 0 keep the halves where they are.
json Half(const std::string& name, float x, float y, float motorSpeed)
{
    return test::Ball(name, {x, y},
                      {{{"type", "SliderJoint2D"}, {"autoConfigureConnectedAnchor", false}, {"connectedAnchor", {0, y}}, {"useMotor", true},
                        {"motor", {{"motorSpeed", motorSpeed}, {"maxMotorTorque", 7}}}}});
}

json Pumpkin(std::vector<float> translations, float motorSpeed = 0.0f)
{
    json objects = json::array();
    json joints = json::array();
    for (size_t i = 0; i < translations.size(); ++i) {
        const std::string name = std::string("Half").append(1, char('0' + i));
        objects.push_back(Half(name, translations[i], 3.0f * float(i), i % 2 ? -motorSpeed : motorSpeed));
        joints.push_back(name);
    }
    objects.push_back(test::Object("Pumpkin", {0, -6}, {{{"type", "HugePumpkin"}, {"changeDirectionTime", 1.0}, {"slideJoints", joints}}}));
    return objects;
}

constexpr double Quarter = 0.25; // frames of 0.25 s: the phase timer lands on exactly 1.0

TEST(HugePumpkin, ReversesItsMotorsAfterEachPhaseStartingOpen)
{
    ObjectsWorld w;
    w.Build(Pumpkin({0.0f, 0.0f}, 1.0f));
    auto* pumpkin = w.Get<HugePumpkin>("Pumpkin");
    auto* first = w.Get<SliderJoint2D>("Half0");
    auto* second = w.Get<SliderJoint2D>("Half1");
    const struct {
        int frames;          // run this many more frames
        bool pressing;
        float firstSpeed;
    } phases[] = {
        {4, false, 1.0f}, // exactly one phase long: not yet over
        {1, true, -1.0f},
        {4, true, -1.0f},
        {1, false, 1.0f},
    };
    for (const auto& p : phases) {
        w.Step(p.frames, Quarter);
        SCOPED_TRACE(testing::Message() << "after " << Time::frameCount << " frames");
        EXPECT_EQ(pumpkin->Pressing(), p.pressing);
        EXPECT_EQ(first->Motor().motorSpeed, p.firstSpeed);
        EXPECT_EQ(second->Motor().motorSpeed, -p.firstSpeed);
        EXPECT_EQ(first->Motor().maxMotorTorque, 7.0f) << "the force is left as it was";
    }
}

TEST(HugePumpkin, LosesOnlyWhilePressingAndOnlyPastAGapOfThreeTenths)
{
    const struct {
        const char* what;
        std::vector<float> translations;
        int restartsWhileOpen, restartsAfterPressing;
    } cases[] = {
        {"exactly 0.3 together", {0.15f, 0.15f}, 0, 0},
        {"just past 0.3", {0.16f, 0.15f}, 0, 1},
        {"only the first two joints count", {0.1f, 0.1f, 5.0f}, 0, 0},
        {"far past: still only once", {2.0f, 2.0f}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectsWorld w;
        w.Build(Pumpkin(c.translations));
        w.Step(4, Quarter);
        EXPECT_EQ(w.Restarts(), c.restartsWhileOpen);
        w.Step(12, Quarter); // pressing, open, pressing
        EXPECT_EQ(w.Restarts(), c.restartsAfterPressing);
    }
}

// A destroy area swallows the pumpkin's halves (made "SpecialObject" props here): the pumpkin
// then holds nothing and keeps running, where it used to read freed joints.
TEST(HugePumpkin, OutlivesItsHalvesSwallowedByADestroyArea)
{
    ObjectsWorld w;
    json objects = Pumpkin({0.0f, 0.0f}, 1.0f);
    for (int i = 0; i < 2; ++i) objects[i]["layer"] = "SpecialObject";
    objects.push_back(test::Object("Area", {0, 1.5f}, {{{"type", "BoxCollider2D"}, {"size", {40, 6}}, {"isTrigger", true}}, {{"type", "DestroyArea"}}}));
    w.Build(objects);
    auto* pumpkin = w.Get<HugePumpkin>("Pumpkin");
    w.Step(12, Quarter); // the halves go in the first step; three phase changes follow
    EXPECT_EQ(w.Find("Half0"), nullptr);
    EXPECT_EQ(w.Find("Half1"), nullptr);
    ASSERT_EQ(pumpkin->slideJoints.size(), 2u);
    EXPECT_TRUE(pumpkin->slideJoints[0].Lost());
    EXPECT_EQ(pumpkin->slideJoints[1].get(), nullptr);
    EXPECT_EQ(w.Restarts(), 0);
}

// The player resting on its container, the car dropped on top of it or beside it.
TEST(PlayerCarCrush, NotesACrushOnlyWhenBothContactsHoldInTheSameStep)
{
    const struct {
        const char* what;
        Vec2 carAt, playerAt;
        bool crushed;
    } cases[] = {
        {"car on the player", {0, 1.3f}, {0, 0.4f}, true},
        {"car beside the player", {3, 0.5f}, {0, 0.4f}, false},
        {"player on the car, off the container", {0, 0.5f}, {0, 1.4f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectsWorld w;
        w.Build({test::Object("Container", {0, -0.5f}, {{{"type", "BoxCollider2D"}, {"size", {10, 1}}}}),
                 test::Object("Car", c.carAt, {{{"type", "Rigidbody2D"}}, {{"type", "BoxCollider2D"}, {"size", {1, 1}}}}),
                 test::Ball("PlayerBody", c.playerAt, {{{"type", "PlayerBody"}}, {{"type", "PlayerCarCrush"}, {"containerCollider", "Container"}, {"carCollider", "Car"}}},
                            "Player", 1.0f)});
        w.Steps(30);
        EXPECT_EQ(w.Get<PlayerCarCrush>("PlayerBody")->Done(), c.crushed);
        EXPECT_TRUE(w.events.empty()) << "a crush has no outcome";
    }
}

} // namespace
} // namespace hk
