// GravityOverride on the real physics world: switching one on sets the world's gravity, switching
// any one off brings back (0, -10), whatever the others do.
#include "game/objects/Gravity.h"

#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

#include "ObjectsFixture.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

using nlohmann::json;
using test::ObjectsWorld;

json Override(const std::string& name, Vec2 gravity, bool active = true)
{
    json o = test::Object(name, {0, 0}, {{{"type", "GravityOverride"}, {"gravity", {gravity.x, gravity.y}}}});
    o["active"] = active;
    return o;
}

TEST(GravityOverride, SwitchingAnyOverrideOffRestoresNormalGravityEvenWithAnotherStillOn)
{
    ObjectsWorld w;
    w.Build({Override("Moon", {0, -2}), Override("Sideways", {3, 0}, false), test::Ball("Rock", {0, 0}, {}, "", 1.0f)});
    EXPECT_EQ(Physics2D::Gravity(), (Vec2{0, -2}));
    w.Steps(50);
    EXPECT_NEAR(w.BodyOf("Rock")->Velocity().y, -2.0f, 1e-3) << "the world falls the new way";

    w.Find("Sideways")->SetActive(true);
    EXPECT_EQ(Physics2D::Gravity(), (Vec2{3, 0})) << "the last one switched on wins";
    w.Find("Moon")->SetActive(false);
    EXPECT_EQ(Physics2D::Gravity(), (Vec2{0, -10})) << "while Sideways is still on";
    EXPECT_TRUE(w.Get<GravityOverride>("Sideways")->IsActiveAndEnabled());

    w.Get<GravityOverride>("Sideways")->SetEnabled(false);
    w.Get<GravityOverride>("Sideways")->SetEnabled(true);
    World::Destroy(w.Find("Sideways")); // a level unloading takes its overrides away
    w.Steps(1);
    EXPECT_EQ(Physics2D::Gravity(), (Vec2{0, -10}));
}

} // namespace
} // namespace hk
