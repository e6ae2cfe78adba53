// Chasing fishes on real Box2D: a fish pulls towards the player at its own mass times its
// acceleration, only while enabled and until the hook bounces off it; the two triggers let loose
// only the fishes they name, and only for the player's body.
#include "game/objects/Chasers.h"

#include "engine/core/World.h"
#include "game/player/PlayerHook.h"

#include "ObjectsFixture.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

using nlohmann::json;
using test::ObjectsWorld;
using Strings = std::vector<std::string>;

constexpr float Acceleration = 4.0f;

json Fish(const std::string& name, Vec2 at, bool enabled)
{
    return test::Ball(name, at, {{{"type", "FollowPlayer"}, {"enabled", enabled}, {"acceleration", Acceleration}}});
}

// Speed gained towards the player (straight above the fish) over one physics step.
float PullOver(ObjectsWorld& w, const std::string& fish)
{
    Rigidbody2D* body = w.BodyOf(fish);
    body->SetVelocity({});
    w.Steps(1);
    return body->Velocity().y / static_cast<float>(test::StepFrame);
}

TEST(FollowPlayer, PullsTowardsThePlayerAtItsAccelerationWhileEnabled)
{
    ObjectsWorld w;
    w.Build({test::Player({0, 6}), Fish("Fish", {0, 0}, true), Fish("Sleeper", {4, 0}, false)});
    w.BodyOf("Fish")->SetMass(3.0f);
    EXPECT_NEAR(PullOver(w, "Fish"), Acceleration, 1e-3) << "the force follows the mass";
    EXPECT_FLOAT_EQ(PullOver(w, "Sleeper"), 0.0f) << "placed disabled";
    w.Get<FollowPlayer>("Sleeper")->SetEnabled(true);
    EXPECT_GT(PullOver(w, "Sleeper"), 0.0f);

    w.BodyOf("Fish")->SetPosition({0, 6}); // on the player's centre: no direction
    w.BodyOf("PlayerBody")->SetPosition({0, 6});
    w.BodyOf("Fish")->SetVelocity({});
    w.Steps(1);
    EXPECT_EQ(w.BodyOf("Fish")->Velocity(), Vec2{});
}

TEST(FollowPlayer, AFishTheHookBouncedOffGivesUpForGoodEvenIfEnabledAgain)
{
    ObjectsWorld w;
    w.Build({test::Player({0, 6}), Fish("Fish", {0, 0}, true), Fish("Other", {4, 0}, true), Fish("Asleep", {-4, 0}, false)});
    PlayerHook::BounceHitEvent.Raise(w.BodyOf("Other"));
    PlayerHook::BounceHitEvent.Raise(nullptr); // a bounce off scenery without a body
    EXPECT_GT(PullOver(w, "Fish"), 0.0f) << "another body was bounced off";

    PlayerHook::BounceHitEvent.Raise(w.BodyOf("Fish"));
    PlayerHook::BounceHitEvent.Raise(w.BodyOf("Asleep")); // not listening while disabled
    auto* fish = w.Get<FollowPlayer>("Fish");
    EXPECT_TRUE(fish->Done());
    EXPECT_FLOAT_EQ(PullOver(w, "Fish"), 0.0f);
    fish->SetEnabled(false);
    fish->SetEnabled(true);
    EXPECT_FLOAT_EQ(PullOver(w, "Fish"), 0.0f) << "re-enabled, still done";

    w.Get<FollowPlayer>("Asleep")->SetEnabled(true);
    EXPECT_FALSE(w.Get<FollowPlayer>("Asleep")->Done());
    EXPECT_GT(PullOver(w, "Asleep"), 0.0f);
}

// The player's body waits outside a 2 x 2 trigger at the origin; `enter` is moved into it.
void Enter(ObjectsWorld& w, const std::string& enter)
{
    Rigidbody2D* body = w.BodyOf(enter);
    const Vec2 home = body->Position();
    body->SetPosition({0, 0});
    w.Steps(2);
    body->SetPosition(home);
    w.Steps(2);
}

TEST(FollowPlayerTrigger, LetsItsFishLooseOnlyForTheNamedBodyAndOnlyOnce)
{
    const struct {
        const char* what;
        json followPlayer, playerBody;
        std::vector<std::string> entering; // "Whisker": only the player's child collider enters
        bool loose;
        Strings sounds;
    } cases[] = {
        {"the player", "Fish", "PlayerBody", {"PlayerBody"}, true, {"Piranhas"}},
        {"a rock, then the player twice", "Fish", "PlayerBody", {"Rock", "PlayerBody", "PlayerBody"}, true, {"Piranhas"}},
        {"a collider on a child of the player", "Fish", "PlayerBody", {"Whisker"}, false, {}},
        {"no body named: the player changes nothing", "Fish", nullptr, {"PlayerBody"}, false, {}},
        {"no fish named: the sound only", nullptr, "PlayerBody", {"PlayerBody"}, false, {"Piranhas"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectsWorld w;
        json player = test::Player({6, 0});
        player["children"] = {test::Object("Whisker", {0, 3}, {{{"type", "CircleCollider2D"}, {"radius", 0.2}}})};
        w.Build({test::Area("Trigger", {0, 0}, {2, 2}, {{"type", "FollowPlayerTrigger"}, {"followPlayer", c.followPlayer}, {"playerBody", c.playerBody}}),
                 player, test::Ball("Rock", {-6, 0}), Fish("Fish", {0, 8}, false)});
        for (const std::string& name : c.entering) {
            if (name == "Whisker") {
                w.BodyOf("PlayerBody")->SetPosition({0, -3}); // the whisker at the origin, the body below the trigger
                w.Steps(2);
            } else {
                Enter(w, name);
            }
        }
        EXPECT_EQ(w.Get<FollowPlayer>("Fish")->enabled(), c.loose);
        EXPECT_EQ(w.Sounds(), c.sounds);
    }
}

TEST(FollowPlayerFishesTrigger, LetsTheWholeShoalLooseForThePlayersBodyWithOneSound)
{
    ObjectsWorld w;
    w.Build({test::Area("Pool", {0, 0}, {2, 2}, {{"type", "FollowPlayerFishesTrigger"}, {"followPlayerComponents", {"Fish1", nullptr, "Fish2"}}}),
             test::Player({6, 0}), test::Ball("Rock", {-6, 0}), Fish("Fish1", {-3, 8}, false), Fish("Fish2", {3, 8}, false),
             Fish("Stranger", {0, 8}, false)});
    World::Destroy(w.Find("Fish2")); // eaten by something else before the player came
    w.Steps(1);
    Enter(w, "Rock");
    EXPECT_FALSE(w.Get<FollowPlayer>("Fish1")->enabled());
    Enter(w, "PlayerBody");
    Enter(w, "PlayerBody");
    EXPECT_TRUE(w.Get<FollowPlayer>("Fish1")->enabled());
    EXPECT_FALSE(w.Get<FollowPlayer>("Stranger")->enabled());
    EXPECT_EQ(w.Sounds(), Strings{"Piranhas"});
}

} // namespace
} // namespace hk
