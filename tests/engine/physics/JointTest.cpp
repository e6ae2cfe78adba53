// Joints through the real frame loop and real Box2D: break limits and the break report.
#include "engine/physics/PhysicsFixture.h"

#include "engine/core/Scene.h"

#include <gtest/gtest.h>

using hk::test::ContactLog;
using hk::test::PhysicsWorld;

namespace {

// A 1 kg ball at the origin held to the world by a joint with the given fields.
std::string Hanging(const std::string& joint, const std::string& fields)
{
    return R"({"objects": [{"name": "Weight", "position": [0, 0], "components": [
        {"type": "Rigidbody2D", "mass": 1}, {"type": "CircleCollider2D", "radius": 0.25}, {"type": "ContactLog"},
        {"type": ")" + joint + R"(", )" + fields + "}]}]}";
}

// Pinned a unit above the ball; a unit to its side; a string from the ball up to a point a unit above.
const std::string Above = R"("anchor": [0, 1])";
const std::string Beside = R"("anchor": [1, 0])";
const std::string StringAbove = R"("anchor": [0, 0], "autoConfigureConnectedAnchor": false, "connectedAnchor": [0, 1])";

} // namespace

TEST(Joints, BreakOverTheirLimitReportOnceAndLetGo)
{
    // The weight pulls 10 N on its joint; a slider held a unit to the side must also stop it turning.
    struct Case {
        const char* name;
        const char* joint;
        std::string fields;
        bool breaks;
    };
    const Case cases[] = {
        {"hinge, weaker than the weight", "HingeJoint2D", Above + R"(, "breakForce": 5)", true},
        {"hinge, stronger than the weight", "HingeJoint2D", Above + R"(, "breakForce": 15)", false},
        {"distance, weaker than the weight", "DistanceJoint2D", StringAbove + R"(, "breakForce": 5)", true},
        {"distance, stronger than the weight", "DistanceJoint2D", StringAbove + R"(, "breakForce": 15)", false},
        {"slider, torque limit below the weight's turn", "SliderJoint2D", Beside + R"(, "breakTorque": 5)", true},
        {"slider, torque limit above the weight's turn", "SliderJoint2D", Beside + R"(, "breakTorque": 15)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld t;
        hk::Scene& s = t.Load(Hanging(c.joint, c.fields));
        hk::GameObject* weight = s.Find("Weight");
        auto* log = weight->GetComponent<ContactLog>();
        t.Steps(50);
        EXPECT_EQ(log->Count("jointBreak"), c.breaks ? 1 : 0);
        EXPECT_EQ(weight->GetComponent<hk::Joint2D>() == nullptr, c.breaks);
        float y = weight->transform.Position().y;
        if (c.breaks) {
            // It let go at the first step and fell freely from there.
            EXPECT_EQ(log->Last("jointBreak")->step, 1);
            EXPECT_LT(y, -4.0f);
        } else {
            EXPECT_GT(y, -0.1f);
        }
    }
}

TEST(Joints, ReactionForceHoldsTheWeightAndABreakLaterInPlayReportsAtThatStep)
{
    PhysicsWorld t;
    hk::Scene& s = t.Load(Hanging("DistanceJoint2D", StringAbove));
    hk::GameObject* weight = s.Find("Weight");
    auto* joint = weight->GetComponent<hk::DistanceJoint2D>();
    t.Steps(20);
    EXPECT_NEAR(joint->ReactionForce().y, 10.0f, 0.2f); // holds 1 kg against gravity
    EXPECT_NEAR(joint->ReactionForce().x, 0.0f, 0.05f);

    joint->SetBreakForce(11.0f);
    t.Steps(10);
    EXPECT_EQ(weight->GetComponent<ContactLog>()->Count("jointBreak"), 0);
    // A kick downwards tugs harder than the limit: the joint breaks in the same step.
    weight->GetComponent<hk::Rigidbody2D>()->AddForce({0, -5}, hk::ForceMode2D::Impulse);
    t.Steps(1);
    auto* log = weight->GetComponent<ContactLog>();
    ASSERT_EQ(log->Count("jointBreak"), 1);
    EXPECT_EQ(log->Last("jointBreak")->step, t.physics.StepCount());
    EXPECT_EQ(weight->GetComponent<hk::Joint2D>(), nullptr);
    EXPECT_TRUE(t.physics.Joints().empty());
}

namespace {

// Hears joint breaks on its object: which joint, the load it read in the callback, and, when told
// to, meddles with the broken joint the way careless game code might.
class BreakProbe : public hk::Component {
public:
    struct Heard {
        float force;   // the load the callback read
        bool broken;   // what the joint said of itself then
        int64_t step;
    };
    std::vector<Heard> heard;
    bool meddle = false;

    void OnJointBreak(hk::Joint2D& joint) override
    {
        heard.push_back({joint.ReactionForce().Length(), joint.IsBroken(), hk::PhysicsSystem::Current()->StepCount()});
        if (!meddle) return;
        joint.SetAnchor(joint.Anchor()); // re-creates a live joint
        joint.SetEnabled(false);
        joint.SetEnabled(true);
    }
};
HK_REGISTER_COMPONENT(BreakProbe);

// A plank 3 units wide held to the world at both ends by hinges that give at `breakForce`, and a
// ball of `mass` kg dropped onto its middle from `height` above it.
std::string Bridge(float breakForce, float mass, float height)
{
    auto hinge = [&](float x) {
        return R"({"type": "HingeJoint2D", "anchor": [)" + std::to_string(x) + R"(, 0], "breakForce": )" + std::to_string(breakForce) + "}";
    };
    return R"({"objects": [
        {"name": "Plank", "position": [0, 0], "components": [
            {"type": "Rigidbody2D", "mass": 1}, {"type": "BoxCollider2D", "size": [3, 0.2]}, {"type": "BreakProbe"},
            )" + hinge(-1.5f) + ", " + hinge(1.5f) + R"(]},
        {"name": "Weight", "position": [0, )" + std::to_string(0.5f + height) + R"(], "components": [
            {"type": "Rigidbody2D", "mass": )" + std::to_string(mass) + R"(}, {"type": "CircleCollider2D", "radius": 0.4}]}]})";
}

} // namespace

TEST(Joints, ABridgeHoldsItsOwnWeightAndALightLoadAndGivesUnderAHeavyOne)
{
    // Each hinge carries half the plank (5 N) and half of a resting load, up to about 75 N; a light
    // ball dropped 2 units tugs up to 160 N, a heavy one over 800 N.
    const struct {
        const char* what;
        float mass;
        float height;
        bool breaks;
    } cases[] = {
        {"a 1 kg ball set on it", 1.0f, 0.0f, false},
        {"a 1 kg ball dropped 2 units", 1.0f, 2.0f, false},
        {"a 10 kg ball set on it", 10.0f, 0.0f, false},
        {"a 10 kg ball dropped 2 units", 10.0f, 2.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsWorld t;
        hk::Scene& s = t.Load(Bridge(300.0f, c.mass, c.height));
        hk::GameObject* plank = s.Find("Plank");
        auto* probe = plank->GetComponent<BreakProbe>();
        t.Steps(100);
        if (!c.breaks) {
            EXPECT_TRUE(probe->heard.empty());
            EXPECT_NEAR(plank->transform.Position().y, 0.0f, 0.05f);
            continue;
        }
        ASSERT_FALSE(probe->heard.empty());
        for (const auto& h : probe->heard) {
            // The callback reads the load that broke the joint, not the zero of a joint that is gone.
            EXPECT_GT(h.force, 300.0f);
            EXPECT_TRUE(h.broken);
        }
        // A hinge that broke is gone; one that held is still there and still holds the plank's end.
        std::vector<hk::HingeJoint2D*> left;
        plank->GetComponents(left);
        EXPECT_EQ(left.size() + probe->heard.size(), 2u);
        for (auto* j : left) EXPECT_TRUE(j->IsLinked());
        if (left.empty()) {
            EXPECT_LT(plank->transform.Position().y, -5.0f);
        }
    }
}

TEST(Joints, ABrokenJointIsNotMadeAgainByTheFramesLaterStepsNorByItsCallee)
{
    // Frames of three physics steps each; the callee moves the anchor and toggles the joint, which
    // on a live joint would make it again where the bodies stand.
    for (bool meddle : {false, true}) {
        SCOPED_TRACE(meddle ? "callee meddles" : "callee only listens");
        PhysicsWorld t;
        hk::Scene& s = t.Load(Hanging("HingeJoint2D", Above + R"(, "breakForce": 5)"));
        hk::GameObject* weight = s.Find("Weight");
        auto* probe = weight->AddComponent<BreakProbe>();
        probe->meddle = meddle;
        t.Step(1, 0.06);
        ASSERT_EQ(probe->heard.size(), 1u);
        EXPECT_EQ(probe->heard[0].step, 1);
        EXPECT_TRUE(t.physics.Joints().empty());
        t.Step(10, 0.06);
        EXPECT_EQ(probe->heard.size(), 1u);
        EXPECT_EQ(weight->GetComponent<hk::Joint2D>(), nullptr);
        // Free fall from the first step on: 0.66 s at 10 units/s² is 2.2 units down.
        EXPECT_LT(weight->transform.Position().y, -2.0f);
    }
}

TEST(Joints, ANegativeBreakLimitIsALoadErrorNamingTheField)
{
    for (const char* field : {"breakForce", "breakTorque"}) {
        SCOPED_TRACE(field);
        PhysicsWorld t;
        try {
            t.Load(Hanging("HingeJoint2D", Above + ", \"" + field + "\": -1"));
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("field '") + field + "'"), std::string::npos) << e.what();
        }
    }
}
