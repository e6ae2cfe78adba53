// The shipped prefabs of the themed props: each builds with its component where a level expects it
// and, dropped on a floor, keeps still until something acts on it (a cannon ball that rolled out
// by itself would hand the camera to the candy at once, a vase that broke under its own weight
// would shatter before the player arrives), and its mechanism works as built.
#include "engine/physics/Joint2D.h"
#include "game/objects/Launches.h"
#include "game/objects/Reveals.h"
#include "game/objects/Shooters.h"
#include "game/objects/Vase.h"

#include "ObjectsFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace hk {
namespace {

using nlohmann::json;
using test::ObjectsWorld;

bool HasComponent(const GameObject& o, const std::string& type)
{
    for (const auto& c : o.Components()) {
        if (c->TypeName() == type) return true;
    }
    return false;
}

// The prefab with its root `height` above a floor, a player far away.
void Drop(ObjectsWorld& w, const char* prefab, float height)
{
    w.Build({test::Object("Floor", {0, -0.5f}, {{{"type", "BoxCollider2D"}, {"size", {20, 1}}}}),
             {{"prefab", prefab}, {"name", "It"}, {"position", {0, height}}}, test::Player({-9, 8})});
}

TEST(ThemedPrefabs, EachBuildsWithItsComponentAndKeepsStillOnAFloor)
{
    const struct {
        const char* prefab;
        float height;       // of its root above the floor
        const char* path;   // the component's object, from the root
        const char* component;
    } cases[] = {
        {"CannonBall", 1.0f, "", "CannonBall"},   {"CaseWood", 0.5f, "", "CaseWood"},
        {"CoffinShock", 1.2f, "", "CoffinShock"}, {"Mirage", 0.95f, "", "Mirage"},
        {"PinBall", 2.0f, "", "PinBall"},         {"PinLeg", 2.0f, "", "PinLeg"},
        {"SpiderHook", 2.0f, "", "SpiderHook"},   {"Tire", 0.56f, "", "Tire"},
        {"Vase", 0.7f, "", "Vase"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        ObjectsWorld w;
        Drop(w, c.prefab, c.height);
        GameObject* at = w.Find("It")->FindChild(c.path);
        ASSERT_NE(at, nullptr);
        EXPECT_TRUE(HasComponent(*at, c.component));
        w.Run(3.0);
        EXPECT_TRUE(w.Sounds().empty()) << w.Sounds().front();
    }
}

TEST(ThemedPrefabs, TheCannonHoldsItsBallInTheMuzzleUntilItIsPulledOut)
{
    ObjectsWorld w;
    Drop(w, "CannonBall", 1.0f);
    w.Run(2.0);
    auto* cannon = w.Get<CannonBall>("It");
    ASSERT_NE(cannon->body, nullptr);
    EXPECT_FALSE(cannon->Done());
    const Vec2 rest = cannon->body->Position();
    EXPECT_GT(rest.x, 0.5f) << "in the mouth, at the barrel's upper end";
    cannon->body->AddForce({6.0f, 3.0f}, ForceMode2D::Impulse);
    w.Run(0.1);
    EXPECT_TRUE(cannon->Done());
}

TEST(ThemedPrefabs, TheShootersFireWhatTheyCarryWithoutHittingTheirOwnStock)
{
    const struct {
        const char* prefab;
        float height;
        const char* sound;
    } cases[] = {{"Gun", 1.5f, "Fire"}, {"Snowballs", 2.45f, "AppleFail"}, {"Hunting", 1.2f, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        ObjectsWorld w;
        Drop(w, c.prefab, c.height);
        std::vector<Ref<Rigidbody2D>> thrown;
        if (auto* gun = w.Get<Gun>("It")) thrown = gun->bulletBodies;
        if (auto* snow = w.Get<Snowballs>("It")) thrown = snow->bulletBodies;
        if (auto* trap = w.Get<Hunting>("It")) thrown = trap->plates;
        ASSERT_EQ(thrown.size(), 3u);
        std::vector<Vec2> start;
        for (Rigidbody2D* b : thrown) start.push_back(b->Position());
        w.Run(0.5);
        for (size_t i = 0; i < thrown.size(); ++i) EXPECT_LT(Distance(thrown[i]->Position(), start[i]), 0.05f) << i;
        w.Run(8.0);
        for (size_t i = 0; i < thrown.size(); ++i) EXPECT_GT(Distance(thrown[i]->Position(), start[i]), 1.5f) << i;
        if (c.sound) {
            const std::vector<std::string> sounds = w.Sounds();
            EXPECT_GE(std::count(sounds.begin(), sounds.end(), c.sound), 3);
        }
    }
}

TEST(ThemedPrefabs, TheFlipperRestsDownAndKicksUpWhileItsMotorRuns)
{
    ObjectsWorld w;
    Drop(w, "PinLeg", 3.0f);
    auto* hinge = w.Get<HingeJoint2D>("It");
    w.Run(1.0);
    EXPECT_NEAR(hinge->JointAngle(), hinge->Limits().min, 1.5f);
    hinge->SetUseMotor(true);
    w.Run(0.2);
    EXPECT_NEAR(hinge->JointAngle(), hinge->Limits().max, 1.5f);
}

TEST(ThemedPrefabs, TheTyreRollsOffToTheRightOnItsOwnBody)
{
    ObjectsWorld w;
    Drop(w, "Tire", 0.56f);
    w.Run(1.0);
    Rigidbody2D* tyre = w.BodyOf("It");
    EXPECT_GT(tyre->Position().x, 0.3f);
    EXPECT_LT(tyre->AngularVelocity(), -20.0f) << "rolling clockwise";
}

TEST(ThemedPrefabs, TheVaseBreaksUnderAHardPullAndTheCoffinOpensForAVisitor)
{
    ObjectsWorld w;
    w.Build({test::Object("Floor", {0, -0.5f}, {{{"type", "BoxCollider2D"}, {"size", {20, 1}}}}),
             {{"prefab", "Vase"}, {"name", "Vase"}, {"position", {-4, 0.7f}}},
             {{"prefab", "CoffinShock"}, {"name", "Coffin"}, {"position", {4, 1.2f}}},
             test::Ball("Visitor", {5.5f, 6.0f}, json::array(), "", 1.0f), test::Player({-9, 8})});
    w.Run(0.5);
    Rigidbody2D* vase = w.BodyOf("Vase");
    vase->AddForce({0.0f, 12.0f}, ForceMode2D::Impulse); // a yank of the rope
    w.Run(1.0);
    EXPECT_TRUE(w.Get<Vase>("Vase")->JointBroken());
    EXPECT_TRUE(w.Get<CoffinShock>("Coffin")->Done());
    EXPECT_EQ(w.Find("Coffin/ManInBlack")->GetComponent<Rigidbody2D>()->Constraints(), RigidbodyConstraints2D::None);
}

} // namespace
} // namespace hk
