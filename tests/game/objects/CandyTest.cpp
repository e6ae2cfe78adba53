// The win condition on real Box2D contacts: the candy wins at every new touch of the player's body
// and only of it; the three Halloween candies shrink away one by one and only the last one wins.
#include "game/objects/Candy.h"

#include "engine/core/World.h"
#include "game/input/LevelPointer.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerHook.h"

#include "ObjectsFixture.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

using nlohmann::json;
using test::ObjectsWorld;
using Strings = std::vector<std::string>;

TEST(Candy, EveryNewTouchOfThePlayersBodyWinsAndNothingElseDoes)
{
    ObjectsWorld w;
    w.Build({{{"prefab", "Candy"}, {"position", {0, 0}}}, test::Player({6, 0}), test::Ball("Crate", {-6, 0})});
    Rigidbody2D* player = w.BodyOf("PlayerBody");

    w.BodyOf("Crate")->SetPosition({0, 0});
    w.Steps(3);
    EXPECT_TRUE(w.events.empty()) << "another body on the candy wins nothing";

    player->SetPosition({0.3f, 0});
    w.Steps(2);
    EXPECT_EQ(w.events, Strings{"LevelPassed"});
    EXPECT_EQ(w.Sounds(), Strings{"Nyam"});
    w.Steps(10);
    EXPECT_EQ(w.events.size(), 1u) << "staying on the candy is one touch";

    // No once-only guard here: the level flow decides that a second pass changes nothing.
    player->SetPosition({6, 0});
    w.Steps(2);
    player->SetPosition({-0.3f, 0});
    w.Steps(2);
    EXPECT_EQ(w.events, (Strings{"LevelPassed", "LevelPassed"}));

    // Switched off (a billiard level grows it first), it cannot be eaten.
    player->SetPosition({6, 0});
    w.Steps(2);
    w.Get<Candy>("Candy")->SetEnabled(false);
    player->SetPosition({0, 0});
    w.Steps(2);
    EXPECT_EQ(w.events.size(), 2u);
}

TEST(Candy, IsReachableWhileItsLevelIsLoaded)
{
    ObjectsWorld w;
    w.Build({{{"prefab", "Candy"}, {"position", {2, 3}}, {"rotation", 30}}});
    Candy* candy = w.Get<Candy>("Candy");
    ASSERT_EQ(Candy::Instance(), candy);
    EXPECT_EQ(Candy::Body(), w.BodyOf("Candy"));
    EXPECT_FLOAT_EQ(Candy::Position().x, 2.0f);
    EXPECT_FLOAT_EQ(Candy::Position().y, 3.0f);
    ASSERT_NE(Candy::Placement(), nullptr);
    EXPECT_FLOAT_EQ(Candy::Placement()->Rotation(), 30.0f);

    World::Destroy(&candy->gameObject());
    w.Steps(1);
    EXPECT_EQ(Candy::Instance(), nullptr);
    EXPECT_EQ(Candy::Body(), nullptr);
    EXPECT_EQ(Candy::Position(), (Vec2{0, 0}));
    EXPECT_EQ(Candy::Placement(), nullptr);
}

// Three small kinematic candies in a row under their group, eaten in 0.5 s each.
json HalloweenGroup(float eatTime)
{
    json candies = json::array();
    for (int i = 0; i < 3; ++i) {
        candies.push_back({{"name", "Candy" + std::to_string(i)},
                           {"position", {-4 + 4 * i, 0}},
                           {"components",
                            {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
                             {{"type", "CircleCollider2D"}, {"radius", 0.3}},
                             {{"type", "HalloweenCandy"}, {"eatTime", eatTime}}}}});
    }
    return {{"name", "HalloweenCandies"}, {"components", {{{"type", "HalloweenCandies"}}}}, {"children", candies}};
}

TEST(HalloweenCandy, TheFirstTwoSayNyamHalloweenAndOnlyTheThirdWins)
{
    ObjectsWorld w;
    w.Build({HalloweenGroup(0.5f), test::Player({0, 5})});
    Rigidbody2D* player = w.BodyOf("PlayerBody");
    auto* group = w.Get<HalloweenCandies>("HalloweenCandies");

    const struct {
        Strings soundsAfter; // every sound heard so far, once this candy is gone
        Strings eventsAfter;
    } cases[] = {
        {{"NyamHalloween"}, {}},
        {{"NyamHalloween", "NyamHalloween"}, {}},
        {{"NyamHalloween", "NyamHalloween", "Nyam"}, {"LevelPassed"}},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "candy " << i + 1);
        const std::string name = std::string("HalloweenCandies/Candy").append(1, char('0' + i));
        GameObject* candy = w.Find(name);
        auto* eater = candy->GetComponent<HalloweenCandy>();
        const Vec2 at = candy->transform.Position();

        player->SetPosition(at + Vec2{0, 0.6f});
        w.Steps(1);
        EXPECT_TRUE(eater->eaten) << "eaten from the first touch";
        EXPECT_FALSE(candy->GetComponent<Collider2D>()->enabled()) << "out of play at once";
        const Strings soundsBefore = w.Sounds();

        // Off and on again during the shrink: the second touch does nothing.
        player->SetPosition({0, 5});
        w.Steps(5);
        player->SetPosition(at + Vec2{0, 0.6f});
        w.Steps(5);
        EXPECT_LT(candy->transform.localScale.x, 1.0f);
        EXPECT_GT(candy->transform.localScale.x, 0.0f);
        EXPECT_EQ(w.Find(name), candy) << "still there until the shrink ends";
        EXPECT_EQ(Tweens::ActiveCount(), 1) << "the second touch starts no second shrink";
        EXPECT_EQ(w.Sounds(), soundsBefore) << "nothing is heard before the shrink ends";

        player->SetPosition({0, 5});
        w.Steps(20); // 0.6 s since the first touch
        EXPECT_EQ(w.Find(name), nullptr);
        EXPECT_EQ(w.Sounds(), cases[i].soundsAfter);
        EXPECT_EQ(w.events, cases[i].eventsAfter);
        EXPECT_EQ(group->CandiesLeft(), 2 - i);
    }
    w.Steps(30);
    EXPECT_EQ(w.events, Strings{"LevelPassed"}) << "nothing more is sent once the last candy is gone";
    // Shrinking the colliders with the picture ended in circles of radius 0, refused with an error.
    for (const auto& line : w.trace.OfKind("log")) EXPECT_NE(line.value("level", ""), "error") << line.dump();
}

TEST(HalloweenCandy, OtherBodiesDoNotEatIt)
{
    ObjectsWorld w;
    w.Build({HalloweenGroup(0.1f), test::Ball("Crate", {0, 5}), test::Player({0, -5})});
    w.BodyOf("Crate")->SetPosition({-4, 0.6f});
    w.Steps(20);
    EXPECT_FALSE(w.Get<HalloweenCandy>("HalloweenCandies/Candy0")->eaten);
    EXPECT_TRUE(w.Sounds().empty());
}

// The hook holds the candy when the player's body reaches it: the press is dropped, so the hook
// lets go instead of pulling the player towards a candy that is shrinking away.
TEST(HalloweenCandy, AHookStuckToTheCandyLetsGoWhenThePlayerEatsIt)
{
    ObjectsWorld w;
    json group = HalloweenGroup(0.5f);
    group["position"] = {0, 6}; // well away from the character until one candy is brought over
    w.Build({json::parse(test::Floor()), {{"prefab", "Character"}, {"position", {0, 0.42}}}, group});
    w.Steps(10);
    GameObject* candy = w.Find("HalloweenCandies/Candy1");
    Rigidbody2D* candyBody = candy->GetComponent<Rigidbody2D>();
    const Vec2 player = PlayerBody::Position();
    candyBody->SetPosition(player + Vec2{0, 2.0f});
    w.Steps(2);
    ASSERT_EQ(PlayerHook::State(), "Idle");

    LevelPointer::IsPressed = true;
    LevelPointer::PressPosition = candyBody->Position();
    LevelPointer::PointerDown.Raise();
    for (int i = 0; i < 50 && PlayerHook::State() != "StickHit"; ++i) w.Steps(1);
    ASSERT_EQ(PlayerHook::State(), "StickHit");
    ASSERT_EQ(PlayerHook::HookedBody(), candyBody);

    ASSERT_FALSE(candy->GetComponent<HalloweenCandy>()->eaten);
    candyBody->SetPosition(PlayerBody::Position() + Vec2{0, 0.6f});
    w.Steps(1);
    EXPECT_TRUE(candy->GetComponent<HalloweenCandy>()->eaten);
    EXPECT_FALSE(LevelPointer::IsPressed) << "the press was dropped";
    w.Steps(1);
    EXPECT_NE(PlayerHook::State(), "StickHit");
    LevelPointer::IsPressed = false;
}

} // namespace
} // namespace hk
