// The vase on real Box2D: a righting torque only while it leans to a positive rotation and its
// joint holds; a break under its own weight plays "Vase" and ends the righting.
#include "game/objects/Vase.h"

#include "engine/physics/Joint2D.h"

#include "ObjectsFixture.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

using nlohmann::json;
using test::ObjectsWorld;

json VaseObject(float gravity, float breakForce)
{
    json hinge = {{"type", "HingeJoint2D"}};
    if (breakForce > 0.0f) hinge["breakForce"] = breakForce;
    return test::Object("Vase", {0, 0}, {{{"type", "Rigidbody2D"}, {"gravityScale", gravity}, {"angularDrag", 0}},
                                         {{"type", "BoxCollider2D"}, {"size", {0.6, 1.2}}}, hinge, {{"type", "Vase"}}});
}

TEST(Vase, IsTurnedBackOnlyFromAPositiveRotation)
{
    const struct {
        float rotation;
        bool righted;
    } cases[] = {{10.0f, true}, {0.5f, true}, {0.0f, false}, {-10.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation);
        ObjectsWorld w;
        w.Build(json::array({VaseObject(0.0f, 0.0f)}));
        Rigidbody2D* vase = w.BodyOf("Vase");
        vase->SetRotation(c.rotation);
        // The torque of a frame's update acts in the next frame's step.
        w.Steps(2);
        if (c.righted) {
            EXPECT_LT(vase->AngularVelocity(), 0.0f);
        } else {
            EXPECT_FLOAT_EQ(vase->AngularVelocity(), 0.0f);
        }
    }
}

TEST(Vase, PlaysVaseWhenItsJointBreaksUnderItsWeightAndIsNoLongerRighted)
{
    const struct {
        float breakForce; // newtons; the vase weighs 10
        bool breaks;
    } cases[] = {{5.0f, true}, {50.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "break force " << c.breakForce);
        ObjectsWorld w;
        w.Build(json::array({VaseObject(1.0f, c.breakForce)}));
        w.Run(0.5);
        EXPECT_EQ(w.Get<Vase>("Vase")->JointBroken(), c.breaks);
        EXPECT_EQ(w.Sounds(), c.breaks ? std::vector<std::string>{"Vase"} : std::vector<std::string>{});
        Rigidbody2D* vase = w.BodyOf("Vase");
        EXPECT_EQ(vase->Position().y < -0.5f, c.breaks) << "falls once free";
        if (!c.breaks) continue;
        vase->SetRotation(10.0f);
        vase->SetAngularVelocity(0.0f);
        w.Steps(2);
        EXPECT_FLOAT_EQ(vase->AngularVelocity(), 0.0f);
    }
}

} // namespace
} // namespace hk
