// The shipped prefabs of the level objects: each builds and carries its component where a level
// expects it, and the ones with a mechanism of their own work as dropped into a scene (the pumpkin
// press closes unless something is wedged in it, the cabin hangs until the hook hits it, the car
// drives off by itself, the Halloween candies find their group).
#include "engine/physics/Joint2D.h"
#include "game/objects/Candy.h"
#include "game/objects/LosingProps.h"
#include "game/objects/RestartAreas.h"

#include "ObjectsFixture.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

using nlohmann::json;
using test::ObjectsWorld;
using Strings = std::vector<std::string>;

bool HasComponent(const GameObject& o, const std::string& type)
{
    for (const auto& c : o.Components()) {
        if (c->TypeName() == type) return true;
    }
    return false;
}

TEST(ObjectPrefabs, EachBuildsWithItsComponentInPlace)
{
    const struct {
        const char* prefab;
        const char* path; // from the instance root
        const char* component;
    } cases[] = {
        {"Candy", "", "Candy"},
        {"HalloweenCandies", "", "HalloweenCandies"},
        {"HalloweenCandies", "HalloweenCandy3", "HalloweenCandy"},
        {"HalloweenCandy", "", "HalloweenCandy"},
        {"Goal", "Mouth", "Goal"},
        {"Basket", "Hoop", "Basketball"},
        {"BilliardPocket", "", "BilliardPocket"},
        {"Matrix", "", "Matrix"},
        {"Agent", "", "Agent"},
        {"RestartArea", "", "RestartArea"},
        {"RestartAreaNoEnter", "", "RestartAreaNoEnter"},
        {"DestroyArea", "", "DestroyArea"},
        {"Football", "", "Football"},
        {"Car", "", "Car"},
        {"HugePumpkin", "", "HugePumpkin"},
        {"Coach", "", "Coach"},
        {"CandyBlock", "", "BoxCollider2D"},
        {"Skittle", "", "Rigidbody2D"},
        // The motion kit.
        {"Mover", "", "MoveLeftRight"},
        {"Spinner", "", "KinematicBodyVelocity"},
        {"FleeingChick", "", "RunFromPlayer"},
        {"AlarmBridge", "Plank", "RunFromPlayerOnMove"},
        {"AlarmArea", "", "RunFromPlayerTrigger"},
        {"Piranha", "", "FollowPlayer"},
        {"PiranhaPond", "", "FollowPlayerTrigger"},
        {"PiranhaPond", "Piranha", "FollowPlayer"},
        {"PiranhaPool", "", "FollowPlayerFishesTrigger"},
        {"PiranhaPool", "", "Water"},
        {"Fan", "", "Fans"},
        {"LowGravity", "", "GravityOverride"},
        {"CappedWheel", "", "LimitAngularVelocity"},
        {"Roller", "Face", "FollowTransform"},
        {"DistanceRope", "", "DrawDistance"},
        {"DistanceRope", "Weight", "DistanceJoint2D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        ObjectsWorld w;
        // The agents look for the root object "Matrix".
        w.Build({{{"prefab", "Matrix"}, {"name", "Matrix"}, {"position", {0, -20}}}, {{"prefab", c.prefab}, {"name", "It"}}});
        GameObject* root = w.Find("It");
        ASSERT_NE(root, nullptr);
        GameObject* at = root->FindChild(c.path);
        ASSERT_NE(at, nullptr) << c.path;
        EXPECT_TRUE(HasComponent(*at, c.component));
    }
}

TEST(ObjectPrefabs, ThePumpkinPressLosesOnceItClosesUnlessSomethingIsWedgedInIt)
{
    const struct {
        bool wedged;
        int restarts;
    } cases[] = {{false, 1}, {true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wedged ? "wedged" : "empty");
        ObjectsWorld w;
        json objects = {{{"prefab", "HugePumpkin"}, {"position", {0, 0}}}};
        if (c.wedged) objects.push_back(test::Object("Wedge", {0, 0}, {{{"type", "BoxCollider2D"}, {"size", {0.9, 0.9}}}}));
        w.Build(objects);
        auto* pumpkin = w.Get<HugePumpkin>("HugePumpkin");
        w.Run(1.9);
        EXPECT_EQ(w.Restarts(), 0) << "open during the first phase";
        EXPECT_FALSE(pumpkin->Pressing());
        w.Run(2.0);
        EXPECT_TRUE(pumpkin->Pressing());
        EXPECT_EQ(w.Restarts(), c.restarts);
    }
}

TEST(ObjectPrefabs, TheCabinHangsUntilTheHookHitsIt)
{
    ObjectsWorld w;
    w.Build({{{"prefab", "Coach"}, {"position", {0, 0}}, {"overrides", {{{"path", ""}, {"components", {{"Coach", {{"restartArea", "Deadline"}}}}}}}}},
             {{"prefab", "RestartAreaNoEnter"}, {"name", "Deadline"}, {"position", {8, 5}}},
             test::Ball("Hook", {0, 4}, {{{"type", "PlayerHook"}, {"hookBody", "Hook"}}}, "Hook")});
    Rigidbody2D* cabin = w.BodyOf("Coach");
    w.Run(1.0);
    EXPECT_GT(cabin->Position().y, -0.2f) << "held by its wheels";
    w.BodyOf("Hook")->SetPosition({0, 0.9f});
    w.Run(1.0);
    EXPECT_LT(cabin->Position().y, -2.0f) << "let go";
    EXPECT_EQ(w.Sounds(), Strings{"Funicular"});
    EXPECT_FALSE(w.Get<RestartAreaNoEnter>("Deadline")->Done()) << "counting from the hit";
}

TEST(ObjectPrefabs, TheCarDrivesOffWithoutThePlayer)
{
    ObjectsWorld w;
    w.Build({json::parse(test::Floor()), {{"prefab", "Car"}, {"position", {2, 0.8}}}, test::Player({-5, 0.5f})});
    w.Run(6.0);
    EXPECT_GT(w.Find("Car")->transform.Position().x, Car::DrivenOffX);
    EXPECT_EQ(w.Restarts(), 1);
}

TEST(ObjectPrefabs, TheHalloweenCandiesCountDownAsAGroup)
{
    ObjectsWorld w;
    w.Build({{{"prefab", "HalloweenCandies"}, {"position", {0, 0}}}, test::Player({0, 5})});
    Rigidbody2D* player = w.BodyOf("PlayerBody");
    for (const char* candy : {"HalloweenCandy1", "HalloweenCandy2", "HalloweenCandy3"}) {
        player->SetPosition(w.Find(std::string("HalloweenCandies/") + candy)->transform.Position() + Vec2{0, 0.6f});
        w.Run(0.2);
        player->SetPosition({0, 5});
        w.Run(0.3);
    }
    EXPECT_EQ(w.Sounds(), (Strings{"NyamHalloween", "NyamHalloween", "Nyam"}));
    EXPECT_EQ(w.events, Strings{"LevelPassed"});
}

} // namespace
} // namespace hk
