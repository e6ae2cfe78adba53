// The brooms on real Box2D: each sweeps its own stretch of its slider, turning just past its two
// turning points, whichever way it sets off.
#include "game/objects/Sweepers.h"

#include "engine/physics/Joint2D.h"

#include "ObjectsFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace hk {
namespace {

using nlohmann::json;
using test::ObjectsWorld;

TEST(Brooms, SweepBetweenTheirTurningPointsWhicheverWayTheySetOff)
{
    // 8 units a second: one stretch of 14.4 units in under 2 s; 5 s see both ends.
    const struct {
        const char* prefab;
        int direction;
        float nearEnd, farEnd;
        float firstMove; // sign of the first move
    } cases[] = {
        {"Broom", 1, 0.1f, 14.5f, 1.0f},
        {"Broom", -1, 0.1f, 14.5f, 1.0f}, // at 0 already below its near end: turns at once
        {"BroomRight", -1, -14.5f, -0.1f, -1.0f},
        {"BroomRight", 1, -14.5f, -0.1f, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.prefab << " setting off " << c.direction);
        ObjectsWorld w;
        w.Build({{{"prefab", c.prefab}, {"name", "It"}, {"position", {0, 0}},
                  {"overrides", {{{"path", "Stick"}, {"components", {{c.prefab, {{"velocity", 8}, {"direction", c.direction}}}}}}}}}});
        auto* joint = w.Find("It")->FindChild("Stick")->GetComponent<SliderJoint2D>();
        float lo = 0.0f, hi = 0.0f, first = 0.0f;
        int turns = 0;
        float lastSpeed = 0.0f;
        for (int i = 0; i < 250; ++i) {
            w.Steps(1);
            const float t = joint->JointTranslation();
            if (first == 0.0f && std::abs(t) > 0.01f) first = t;
            lo = std::min(lo, t);
            hi = std::max(hi, t);
            const float speed = joint->Motor().motorSpeed;
            if (lastSpeed != 0.0f && speed != lastSpeed) ++turns;
            lastSpeed = speed;
            ASSERT_FLOAT_EQ(std::abs(speed), 8.0f) << "the speed keeps its size, only its sign turns";
        }
        EXPECT_GT(first * c.firstMove, 0.0f);
        // A step carries it at most 0.16 units past a turning point before the motor turns it.
        EXPECT_GT(lo, c.nearEnd - 0.35f);
        EXPECT_LT(lo, c.nearEnd + 0.01f);
        EXPECT_GT(hi, c.farEnd - 0.01f);
        EXPECT_LT(hi, c.farEnd + 0.35f);
        EXPECT_GE(turns, 2);
    }
}

} // namespace
} // namespace hk
