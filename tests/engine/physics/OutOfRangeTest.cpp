// Sizes and poses that pass the loader's field ranges one by one but multiply out beyond what
// Box2D can hold are left out with an error naming the object, instead of aborting the game.
#include "engine/physics/PhysicsFixture.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

TEST(PhysicsOutOfRange, HugeScaledShapesAndFarBodiesAreLeftOutWithAnError)
{
    const struct {
        const char* what;
        const char* object;
        const char* logged;
    } cases[] = {
        {"a box scaled past the limit", R"({"name": "Big", "scale": 1e5, "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [1, 1e4]}]})", "too large"},
        {"a circle scaled past the limit", R"({"name": "Big", "scale": 1e5, "components": [{"type": "CircleCollider2D", "radius": 1e4}]})", "too large"},
        {"an edge far out", R"({"name": "Big", "position": [9e5, 0], "components": [{"type": "EdgeCollider2D", "points": [[0, 0], [1, 0]]}]})", "too long or too far"},
        {"a body far out", R"({"name": "Big", "children": [{"name": "Far", "position": [1e6, 1e6], "scale": 1e3, "components": [{"type": "Rigidbody2D"}]}], "position": [1e6, 0]})", "position out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hk::test::TraceCapture trace;
        hk::test::PhysicsWorld w;
        w.Load(std::string(R"({"objects": [)") + c.object + R"(, {"name": "Ball", "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.5}]}]})");
        w.Steps(20);
        bool logged = false;
        for (const auto& line : trace.OfKind("log")) {
            std::string text = line.value("text", "");
            logged = logged || text.find(c.logged) != std::string::npos;
        }
        EXPECT_TRUE(logged) << "expected a log line with '" << c.logged << "'";
        EXPECT_LT(w.world.GetSceneAt(0)->Find("Ball")->transform.Position().y, -0.5f) << "the rest of the world goes on";
    }
}
