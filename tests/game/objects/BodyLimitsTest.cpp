// LimitAngularVelocity on real Box2D: spins beyond the cap either way are clamped to it; a body
// spinning at the cap exactly, or below it, is never written to.
#include "game/objects/BodyLimits.h"

#include "ObjectsFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace hk {
namespace {

using nlohmann::json;
using test::ObjectsWorld;

TEST(LimitAngularVelocity, ClampsSpinsBeyondTheCapAndLeavesTheRestUntouched)
{
    // Degrees per second. 100 degrees turned into radians and back reads 99.9999924: a clamp that
    // writes back "the same" value changes the body's spin in its last bit.
    constexpr float Cap = 100.0f;
    const struct {
        const char* what;
        float spin;
        bool capAtTheSpinRead; // the cap set to the spin exactly as the body reads it
        bool clamped;
    } cases[] = {
        {"above, counter-clockwise", 400.0f, false, true},
        {"above, clockwise", -400.0f, false, true},
        {"just below", 99.5f, false, false},
        {"exactly at the cap", Cap, true, false},
        {"exactly at the cap, clockwise", -Cap, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectsWorld w;
        w.Build(json::array({test::Object("Wheel", {0, 0},
                              {{{"type", "Rigidbody2D"}, {"gravityScale", 0}, {"angularDrag", 0}},
                               {{"type", "CircleCollider2D"}, {"radius", 1}},
                               {{"type", "LimitAngularVelocity"}, {"maxAngularVelocity", Cap}}})}));
        Rigidbody2D* wheel = w.BodyOf("Wheel");
        wheel->SetAngularVelocity(c.spin);
        const float read = wheel->AngularVelocity();
        if (c.capAtTheSpinRead) w.Get<LimitAngularVelocity>("Wheel")->maxAngularVelocity = std::fabs(read);
        w.Steps(3);
        if (c.clamped) {
            EXPECT_NEAR(wheel->AngularVelocity(), c.spin > 0 ? Cap : -Cap, 1e-3);
        } else {
            EXPECT_EQ(wheel->AngularVelocity(), read);
        }
    }
}

} // namespace
} // namespace hk
