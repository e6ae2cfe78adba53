// The Sandbox scene (content/scenes/Sandbox.json) in process: it plays as built, and it plays the
// same way every time.
#include "engine/physics/PhysicsFixture.h"

#include "engine/core/Scene.h"
#include "engine/physics/Joint2D.h"
#include "support/RunGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

using hk::test::ContactLog;
using hk::test::PhysicsWorld;

namespace {

constexpr double Seconds = 10.0;
constexpr double HeadlessFrame = 1.0 / 60.0; // hookling's headless frame
constexpr float FloorTop = -4.3f;             // as the scene has it

struct BodyPose {
    std::string name;
    float x, y, rotation;
};

std::vector<BodyPose> Poses(const hk::Scene& s)
{
    std::vector<BodyPose> out;
    for (hk::GameObject* root : s.Roots()) {
        std::vector<hk::Rigidbody2D*> bodies;
        root->GetComponentsInChildren(bodies);
        for (auto* rb : bodies) out.push_back({rb->gameObject().name, rb->Position().x, rb->Position().y, rb->Rotation()});
    }
    return out;
}

std::vector<BodyPose> RunSandbox()
{
    PhysicsWorld t;
    hk::Scene* s = t.world.LoadSceneNow("Sandbox");
    if (!s) return {};
    t.Run(Seconds, HeadlessFrame);
    return Poses(*s);
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

TEST(Sandbox, TwoRunsWithTheSameStepEndBitIdentical)
{
    std::vector<BodyPose> first = RunSandbox();
    std::vector<BodyPose> second = RunSandbox();
    ASSERT_GE(first.size(), 20u);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(first[i].name);
        ASSERT_EQ(first[i].name, second[i].name);
        EXPECT_TRUE(SameBits(first[i].x, second[i].x)) << first[i].x << " vs " << second[i].x;
        EXPECT_TRUE(SameBits(first[i].y, second[i].y)) << first[i].y << " vs " << second[i].y;
        EXPECT_TRUE(SameBits(first[i].rotation, second[i].rotation)) << first[i].rotation << " vs " << second[i].rotation;
    }
}

TEST(Sandbox, TwoHeadlessRunsOfTheGameDrawTheSameTenthSecond)
{
    // The same through the real binary: a picture of the tenth second, byte for byte.
    auto picture = [](const std::string& name) {
        std::string folder = hk::test::FreshFolder(name);
        std::string file = folder + "/shot.png";
        hk::test::GameRun run = hk::test::RunHookling({"--headless", "--scene", "Sandbox", "--seconds", "10", "--data-dir", folder,
                                                       "--window", "480x320", "--screenshot", file + "@10"});
        EXPECT_EQ(run.status, 0) << run.stderrText;
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string first = picture("sandbox-a");
    std::string second = picture("sandbox-b");
    ASSERT_GT(first.size(), 1000u);
    EXPECT_TRUE(first == second);
}

TEST(Sandbox, EveryExhibitDoesItsPartAndNothingLeavesTheField)
{
    PhysicsWorld t;
    hk::Scene* s = t.world.LoadSceneNow("Sandbox");
    ASSERT_TRUE(s);
    auto* zone = s->Find("TriggerZone")->AddComponent<ContactLog>();
    std::map<std::string, hk::Vec2> start;
    for (const BodyPose& p : Poses(*s)) start[p.name] = {p.x, p.y};
    t.Run(Seconds, HeadlessFrame);

    int moved = 0;
    for (const BodyPose& p : Poses(*s)) {
        SCOPED_TRACE(p.name);
        EXPECT_GT(p.x, -10.5f);
        EXPECT_LT(p.x, 10.5f);
        EXPECT_GT(p.y, FloorTop);
        EXPECT_LT(p.y, 7.0f);
        moved += hk::Distance(start[p.name], {p.x, p.y}) > 1.0f;
    }
    EXPECT_GE(moved, 10);

    // The lift's motor carried it to the top of its rail, and its ball with it.
    auto* lift = s->Find("Lift")->GetComponent<hk::SliderJoint2D>();
    EXPECT_NEAR(lift->JointTranslation(), lift->Limits().max, 0.05f);
    EXPECT_GT(s->Find("LiftBall")->transform.Position().y, start["LiftBall"].y + 4.0f);
    // The seesaw tipped no further than its limits allow.
    auto* seesaw = s->Find("Seesaw")->GetComponent<hk::HingeJoint2D>();
    EXPECT_GT(std::fabs(seesaw->JointAngle()), 5.0f);
    EXPECT_LE(std::fabs(seesaw->JointAngle()), 18.5f);
    // The rope still hangs from its beam with the ball at its end.
    EXPECT_LT(s->Find("RopeBall")->transform.Position().y, s->Find("Beam")->transform.Position().y - 3.0f);
    EXPECT_TRUE(s->Find("RopeBall")->GetComponent<hk::DistanceJoint2D>()->IsLinked());
    // The trigger heard the ball dropped into it, which stays inside (others may roll in too).
    int dropped = 0;
    for (const auto& e : zone->events) dropped += e.other == "TriggerBall" ? (e.kind == "triggerEnter" ? 1 : -10) : 0;
    EXPECT_EQ(dropped, 1);
}

TEST(Joints, BeadRopeHoldsItsLengthUnderASwingingWeight)
{
    // The Sandbox's rope: beads joined centre to centre, slack allowed, never much longer.
    PhysicsWorld t;
    hk::Scene* s = t.world.LoadSceneNow("Sandbox");
    ASSERT_TRUE(s);
    std::vector<hk::DistanceJoint2D*> joints;
    s->Find("Rope")->GetComponentsInChildren(joints);
    ASSERT_GE(joints.size(), 10u);
    float worst = 0.0f;
    for (int i = 0; i < 250; ++i) {
        t.Steps(2);
        for (auto* j : joints) worst = std::max(worst, j->CurrentLength() / j->Distance());
    }
    EXPECT_LT(worst, 1.5f);
}
