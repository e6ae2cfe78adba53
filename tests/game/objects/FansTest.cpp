// Fans on real Box2D contacts: only the player's body and the candy's are thrown up, with their
// sideways speed kept, and only the object named exactly "Fans" hums at start.
#include "game/objects/Fans.h"

#include "ObjectsFixture.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

using nlohmann::json;
using test::ObjectsWorld;
using Strings = std::vector<std::string>;

constexpr float JumpVelocity = 9.0f;

json Fan(const std::string& name)
{
    return test::Object(name, {0, -0.25f}, {{{"type", "BoxCollider2D"}, {"size", {6, 0.5}}}, {{"type", "Fans"}, {"jumpVelocity", JumpVelocity}}});
}

TEST(Fans, ThrowsUpThePlayerAndTheCandyOnlyKeepingTheirSidewaysSpeed)
{
    const struct {
        const char* what;
        json body;
        bool thrown;
    } cases[] = {
        {"the player", test::Player({0, 1.5f}, 1.0f), true},
        // A level's falling candy: a dynamic body with a solid collider.
        {"the candy", test::Ball("Candy", {0, 1.5f}, {{{"type", "Candy"}}}, "", 1.0f), true},
        {"a crate", test::Ball("Crate", {0, 1.5f}, {}, "", 1.0f), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectsWorld w;
        json body = c.body;
        body["components"][1]["material"] = {{"friction", 0}}; // nothing but the fan changes its sideways speed
        w.Build({Fan("Fan"), body});
        Rigidbody2D* thrown = w.BodyOf(c.body["name"]);
        thrown->SetVelocity({1.0f, -2.0f});
        float fastestUp = -100.0f;
        for (int i = 0; i < 40; ++i) {
            w.Steps(1);
            fastestUp = std::max(fastestUp, thrown->Velocity().y);
        }
        if (c.thrown) {
            EXPECT_NEAR(fastestUp, JumpVelocity, 1e-4);
            EXPECT_FLOAT_EQ(thrown->Velocity().x, 1.0f) << "sideways speed kept";
            EXPECT_EQ(w.Sounds(), Strings{"Fans"}) << "once for one landing";
        } else {
            EXPECT_LT(fastestUp, 1.0f);
            EXPECT_TRUE(w.Sounds().empty());
        }
    }
}

TEST(Fans, OnlyTheObjectNamedExactlyFansHumsAtStart)
{
    const struct {
        const char* name;
        bool hums;
    } cases[] = {{"Fans", true}, {"Fan", false}, {"fans", false}, {"Fans ", false}, {"Fans2", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.name << "'");
        ObjectsWorld w;
        w.Build(json::array({Fan(c.name)}));
        w.Steps(3);
        EXPECT_EQ(w.Sounds(), c.hums ? Strings{"Fans"} : Strings{});
    }
}

} // namespace
} // namespace hk
