// Falling props on real Box2D: the anvils drop only their first anvil, with the landing sound a
// second later; the apple counts only the time its hinge is pulled hard, and keeps the rest of its
// timer when the pull stops.
#include "game/objects/FallingProps.h"

#include "engine/core/GameObject.h"
#include "engine/data/Project.h"
#include "engine/physics/Joint2D.h"

#include "ObjectsFixture.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

using nlohmann::json;
using test::ObjectsWorld;

TEST(Anvils, DropOnlyTheFirstAnvilWhenItsTimeRunsOutAndSoundASecondLater)
{
    // The later anvils' times are shorter on purpose: they must still hang.
    ObjectsWorld w;
    w.Build({{{"prefab", "Anvils"}, {"name", "Anvils"}, {"overrides", {{{"path", ""}, {"components", {{"Anvils", {{"times", {0.5, 0.1, 0.2}}}}}}}}}}});
    GameObject* root = w.Find("Anvils");
    GameObject* anvils[] = {root->FindChild("Anvil1"), root->FindChild("Anvil2"), root->FindChild("Anvil3")};
    float start[3];
    for (int i = 0; i < 3; ++i) start[i] = anvils[i]->transform.Position().y;
    const int defaultLayer = Project::LayerIndex("Default");

    w.Run(0.44);
    EXPECT_NE(anvils[0]->Layer(), defaultLayer) << "held until its time is below 0";
    w.Run(0.1);
    ASSERT_EQ(anvils[0]->Layer(), defaultLayer);
    const double droppedAt = Time::time;
    w.Run(0.9);
    EXPECT_TRUE(w.Sounds().empty()) << "the sound waits a second after the drop";
    w.Run(0.2);
    ASSERT_EQ(w.trace.OfKind("sound").size(), 1u);
    EXPECT_EQ(w.Sounds()[0], "AnvilFall");
    EXPECT_NEAR(w.trace.OfKind("sound")[0]["t"].get<double>() - droppedAt, 1.0, 0.05);

    w.Run(2.0);
    EXPECT_LT(anvils[0]->transform.Position().y, start[0] - 5.0f) << "the dropped anvil fell";
    for (int i = 1; i < 3; ++i) {
        EXPECT_NE(anvils[i]->Layer(), defaultLayer);
        EXPECT_NEAR(anvils[i]->transform.Position().y, start[i], 0.05f) << "anvil " << i + 1 << " still hangs";
    }
    EXPECT_EQ(w.Sounds().size(), 1u);
}

// An apple of 0.5 kg (5 N on its hinge) that falls after 1 s of a pull above 8 N.
json AppleObject()
{
    return test::Object("Apple", {0, 0}, {{{"type", "Rigidbody2D"}, {"mass", 0.5}}, {{"type", "CircleCollider2D"}, {"radius", 0.35}},
                                          {{"type", "HingeJoint2D"}, {"anchor", {0, 0.5}}},
                                          {{"type", "Apple"}, {"fallTime", 1}, {"fallReactionForce", 8}}});
}

TEST(Apple, FallsOnlyOnceThePullsAddUpToItsFallTime)
{
    // Spans of 0.02 s frames: each pulls the apple down with `pull` newtons (its weight adds 5).
    struct Span {
        float seconds;
        float pull;
    };
    const struct {
        const char* what;
        std::vector<Span> spans;
        bool falls;
        float timerLeft; // seconds, when it hangs on
    } cases[] = {
        {"its own weight only", {{3.0f, 0.0f}}, false, 1.0f},
        {"a pull too weak to count", {{3.0f, 2.0f}}, false, 1.0f},
        {"a strong pull for 0.9 s", {{0.9f, 10.0f}}, false, 0.1f},
        {"a strong pull for 1.1 s", {{1.1f, 10.0f}}, true, 0.0f},
        {"0.6 s of pull, a rest, then 0.3 s more", {{0.6f, 10.0f}, {1.0f, 0.0f}, {0.3f, 10.0f}}, false, 0.1f},
        {"0.6 s of pull, a rest, then 0.5 s more", {{0.6f, 10.0f}, {1.0f, 0.0f}, {0.5f, 10.0f}}, true, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectsWorld w;
        w.Build(json::array({AppleObject()}));
        auto* apple = w.Get<Apple>("Apple");
        Rigidbody2D* body = w.BodyOf("Apple");
        w.Steps(5); // settle on the hinge
        for (const Span& s : c.spans) {
            for (int i = 0; i < static_cast<int>(s.seconds / 0.02f + 0.5f); ++i) {
                if (s.pull > 0.0f) body->AddForce({0.0f, -s.pull});
                w.Steps(1);
            }
        }
        w.Steps(1);
        EXPECT_EQ(apple->Fallen(), c.falls);
        EXPECT_EQ(w.Get<HingeJoint2D>("Apple")->enabled(), !c.falls);
        EXPECT_EQ(w.Sounds(), c.falls ? std::vector<std::string>{"AppleFail"} : std::vector<std::string>{});
        if (c.falls) {
            w.Run(0.5);
            EXPECT_LT(body->Position().y, -0.5f) << "let go of its branch";
        } else {
            EXPECT_NEAR(apple->FallTimer(), c.timerLeft, 0.05f);
        }
    }
}

TEST(Apple, ThePrefabsAppleHangsOnByItselfAndFallsASecondAfterTheCharacterHangsFromIt)
{
    for (bool hanging : {false, true}) {
        SCOPED_TRACE(hanging ? "the character hangs from it" : "alone");
        ObjectsWorld w;
        json objects = {{{"prefab", "Apple"}, {"name", "Tree"}, {"position", {0, 0}}}};
        if (hanging) {
            // 1 kg on a rope 2 units below the fruit, as the character on its hook.
            objects.push_back(test::Object("Hanger", {0, -2.7f}, {{{"type", "Rigidbody2D"}, {"mass", 1}}, {{"type", "CircleCollider2D"}, {"radius", 0.45}},
                                                                  {{"type", "DistanceJoint2D"}, {"connectedBody", "Tree/Fruit"}, {"maxDistanceOnly", true}}}));
        }
        w.Build(objects);
        auto* apple = w.Find("Tree")->FindChild("Fruit")->GetComponent<Apple>();
        w.Run(0.9);
        EXPECT_FALSE(apple->Fallen());
        w.Run(2.0);
        EXPECT_EQ(apple->Fallen(), hanging);
    }
}

} // namespace
} // namespace hk
