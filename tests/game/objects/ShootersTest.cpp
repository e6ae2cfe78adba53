// The gun, the snowball thrower and the clay-pigeon trap on real Box2D: each projectile keeps its
// own countdown, a long frame fires it once and raises its time by one reload only, the snowballs'
// direction is made unit length (and a zero direction throws without speed), the plates leave one
// by one, each once, and bad scene values are load errors naming the field.
#include "game/objects/Shooters.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

#include "ObjectsFixture.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

using nlohmann::json;
using test::ObjectsWorld;

constexpr Vec2 Muzzle{4.0f, 2.0f};

// Three weightless projectiles resting far apart, and the shooter `type` at the muzzle (a gun
// shoots all three unless told otherwise).
json Shooter(const char* type, json fields)
{
    json objects = json::array();
    for (int i = 0; i < 3; ++i) objects.push_back(test::Ball("P" + std::to_string(i), {-6.0f, -4.0f + 2.5f * float(i)}));
    fields["type"] = type;
    const bool gun = std::string(type) != "Hunting";
    if (gun && !fields.contains("bulletBodies")) fields["bulletBodies"] = {"P0", "P1", "P2"};
    objects.push_back(test::Object("Shooter", Muzzle, {fields}));
    return objects;
}

// Unscaled times of the shots heard so far.
std::vector<double> ShotTimes(const ObjectsWorld& w, const std::string& sound)
{
    std::vector<double> times;
    for (const auto& line : w.trace.OfKind("sound")) {
        if (line["name"] == sound) times.push_back(line["t"].get<double>());
    }
    return times;
}

TEST(Gun, FiresEachOfItsThreeProjectilesOnItsOwnClockThenEveryTwoSeconds)
{
    ObjectsWorld w;
    w.Build(Shooter("Gun", {{"bulletVelocity", 6}, {"bulletTimes", {0.1, 0.5, 1.0}}}));
    w.Run(0.3);
    // Only the first has left its rest, from the muzzle to the left.
    EXPECT_NEAR(w.BodyOf("P0")->Position().y, Muzzle.y, 1e-4);
    EXPECT_LT(w.BodyOf("P0")->Position().x, Muzzle.x);
    EXPECT_FLOAT_EQ(w.BodyOf("P0")->Velocity().x, -6.0f);
    EXPECT_FLOAT_EQ(w.BodyOf("P1")->Position().x, -6.0f);
    EXPECT_FLOAT_EQ(w.BodyOf("P2")->Position().x, -6.0f);
    w.Run(2.95);
    const std::vector<double> shots = ShotTimes(w, "Fire");
    const double expected[] = {0.1, 0.5, 1.0, 2.1, 2.5, 3.0};
    ASSERT_EQ(shots.size(), std::size(expected));
    for (size_t i = 0; i < shots.size(); ++i) EXPECT_NEAR(shots[i], expected[i], 1.5 / 60.0) << "shot " << i;
    for (const char* p : {"P0", "P1", "P2"}) EXPECT_FLOAT_EQ(w.BodyOf(p)->Velocity().x, -6.0f) << p;
}

TEST(Gun, AFrameLongerThanTheReloadFiresOnceAndRaisesTheTimeByOneReloadOnly)
{
    ObjectsWorld w;
    w.Build(Shooter("Gun", {{"bulletVelocity", 6}, {"bulletTimes", {0.1, 0.2, 0.3}}}));
    Time::timeScale = 20.0f; // one clamped frame of 0.25 s is 5 s of scaled time
    w.Step(1, 0.25);
    Time::timeScale = 1.0f;
    EXPECT_EQ(ShotTimes(w, "Fire").size(), 3u);
    const std::vector<float> times = w.Get<Gun>("Shooter")->bulletTimes;
    EXPECT_NEAR(times[0], 0.1f - 5.0f + Gun::ReloadSeconds, 1e-4);
    EXPECT_NEAR(times[2], 0.3f - 5.0f + Gun::ReloadSeconds, 1e-4);
    // Still behind: the next frame fires each again, one reload at a time.
    w.Step(1);
    EXPECT_EQ(ShotTimes(w, "Fire").size(), 6u);
}

// A projectile swept off the field (destroyed) must not be reached again; the others go on.
TEST(Gun, AProjectileDestroyedMeanwhileLeavesItsTurnEmpty)
{
    ObjectsWorld w;
    w.Build(Shooter("Gun", {{"bulletVelocity", 6}, {"bulletTimes", {0.1, 0.2, 0.3}}}));
    World::Destroy(w.Find("P1"));
    w.Run(2.5);
    EXPECT_EQ(w.Find("P1"), nullptr);
    EXPECT_FLOAT_EQ(w.BodyOf("P0")->Velocity().x, -6.0f);
    EXPECT_FLOAT_EQ(w.BodyOf("P2")->Velocity().x, -6.0f);
    EXPECT_EQ(ShotTimes(w, "Fire").size(), 4u) << "two projectiles, twice each; the empty turn is silent";
    EXPECT_NEAR(w.Get<Gun>("Shooter")->bulletTimes[1], 0.2f - 2.5f + 2 * Gun::ReloadSeconds, 0.02f) << "its clock runs on";
}

TEST(Snowballs, ThrowAlongTheirDirectionMadeUnitLength)
{
    const struct {
        Vec2 direction;
        Vec2 velocity; // of the first snowball right after its throw
    } cases[] = {
        {{-3, 4}, {-3, 4}}, // length 5, speed 5
        {{0.3f, 0}, {5, 0}},
        {{0, 0}, {0, 0}},               // no direction: thrown without speed, still thrown
        {{0.00001f, 0}, {0, 0}},        // as short as nothing
        {{0.00002f, 0}, {5, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction.x << ", " << c.direction.y);
        ObjectsWorld w;
        w.Build(Shooter("Snowballs", {{"bulletVelocity", 5}, {"bulletTimes", {0.01, 9, 9}}, {"direction", {c.direction.x, c.direction.y}}}));
        w.Step(1);
        EXPECT_EQ(ShotTimes(w, "AppleFail").size(), 1u);
        EXPECT_NEAR(w.BodyOf("P0")->Velocity().x, c.velocity.x, 1e-3);
        EXPECT_NEAR(w.BodyOf("P0")->Velocity().y, c.velocity.y, 1e-3);
        // Updates follow the frame's physics steps: it stands at the muzzle until the next one.
        EXPECT_NEAR(w.BodyOf("P0")->Position().x, Muzzle.x, 1e-4);
        EXPECT_NEAR(w.Get<Snowballs>("Shooter")->bulletTimes[0], 0.01f - 1.0f / 60.0f + Snowballs::ReloadSeconds, 1e-4);
    }
}

TEST(Hunting, ThrowsEachPlateOnceFromWhereItStandsTiltedAndOneDelayApart)
{
    ObjectsWorld w;
    w.Build(Shooter("Hunting", {{"plates", {"P0", "P1"}}, {"delay", 0.5}, {"shootVelocity", {1, 3}}}));
    w.Run(0.45);
    EXPECT_EQ(w.Get<Hunting>("Shooter")->Thrown(), 0);
    w.Run(0.1);
    ASSERT_EQ(w.Get<Hunting>("Shooter")->Thrown(), 1);
    Rigidbody2D* first = w.BodyOf("P0");
    EXPECT_NEAR(first->Position().x, Muzzle.x + 0.05f, 0.05f);
    EXPECT_NEAR(first->Rotation(), Hunting::PlateRotation, 1e-3);
    EXPECT_FLOAT_EQ(first->Velocity().y, 3.0f);
    EXPECT_FLOAT_EQ(w.BodyOf("P1")->Position().x, -6.0f);
    w.Run(0.5);
    EXPECT_EQ(w.Get<Hunting>("Shooter")->Thrown(), 2);
    // Both gone; nothing more to throw, the first plate flies on from its throw.
    w.Run(2.0);
    EXPECT_EQ(w.Get<Hunting>("Shooter")->Thrown(), 2);
    EXPECT_GT(first->Position().x, Muzzle.x + 2.0f);
    EXPECT_TRUE(w.Sounds().empty());
}

TEST(Hunting, WithoutPlatesDoesNothing)
{
    ObjectsWorld w;
    w.Build(Shooter("Hunting", {{"plates", json::array()}, {"delay", 0}, {"shootVelocity", {1, 3}}}));
    w.Run(1.0);
    EXPECT_EQ(w.Get<Hunting>("Shooter")->Thrown(), 0);
    for (const char* p : {"P0", "P1", "P2"}) EXPECT_FLOAT_EQ(w.BodyOf(p)->Velocity().Length(), 0.0f) << p;
}

TEST(Shooters, BadSceneValuesAreLoadErrorsNamingTheField)
{
    const struct {
        const char* type;
        json fields;
        const char* field;
        const char* why;
    } cases[] = {
        {"Gun", {{"bulletTimes", {1, 2}}}, "bulletTimes", "must hold at least 3 entries"},
        {"Gun", {{"bulletBodies", {"P0", "P1"}}, {"bulletTimes", {1, 2, 3}}}, "bulletBodies", "must hold at least 3 entries"},
        {"Gun", {{"bulletTimes", {1, 2, 1e39}}}, "bulletTimes", "entry 2: must be a finite number"},
        {"Gun", {{"bulletVelocity", 1e39}, {"bulletTimes", {1, 2, 3}}}, "bulletVelocity", "finite"},
        {"Snowballs", {{"bulletTimes", {1}}}, "bulletTimes", "must hold at least 3 entries"},
        {"Snowballs", {{"bulletTimes", {1, 2, 3}}, {"direction", {1, -1e39}}}, "direction", "finite"},
        {"Hunting", {{"shootVelocity", {1e39, 0}}}, "shootVelocity", "finite"},
        {"Hunting", {{"delay", -1e39}}, "delay", "finite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        ObjectsWorld w;
        try {
            w.Build(Shooter(c.type, c.fields));
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("component '" + std::string(c.type) + "': field '" + c.field + "'"), std::string::npos) << what;
            EXPECT_NE(what.find(c.why), std::string::npos) << what;
        }
    }
}

} // namespace
} // namespace hk
