// The drawing order: sorting layer first; within a layer the art of no body (scenery) behind the
// art of bodies, whatever the order in layer says; then order in layer, then first enabled first.
#include "engine/core/GameObject.h"
#include "engine/render/Renderable.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

hk::SpriteRenderer* Sprite(hk::Scene& scene, const char* name)
{
    hk::GameObject* o = scene.Find(name);
    return o ? o->GetComponentInChildren<hk::SpriteRenderer>() : nullptr;
}

} // namespace

// Guards against a bush drawn over a rolling ball because the designer gave it a higher order.
TEST(DrawOrder, SceneryDrawsBehindBodiesOfItsLayerWhateverItsOrder)
{
    hk::test::TestWorld w;
    w.scenes["Order"] = nlohmann::json::parse(R"({"objects": [
        {"name": "Bush", "components": [{"type": "SpriteRenderer", "sortingLayer": "Props", "orderInLayer": 9}]},
        {"name": "Ball", "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.5}],
         "children": [{"name": "Picture", "components": [{"type": "SpriteRenderer", "sortingLayer": "Props"}]}]},
        {"name": "Beam", "components": [{"type": "BoxCollider2D", "size": [2, 0.3]},
                                        {"type": "SpriteRenderer", "sortingLayer": "Props", "orderInLayer": 1}]},
        {"name": "Sky", "components": [{"type": "SpriteRenderer", "sortingLayer": "Background", "orderInLayer": 50}]},
        {"name": "Hint", "components": [{"type": "SpriteRenderer", "sortingLayer": "Effects", "orderInLayer": -5}]}
    ]})");
    hk::Scene* scene = w.world.LoadSceneNow("Order");
    ASSERT_NE(scene, nullptr);
    w.Step(2);
    auto* bush = Sprite(*scene, "Bush");
    auto* ball = Sprite(*scene, "Ball");
    auto* beam = Sprite(*scene, "Beam");
    auto* sky = Sprite(*scene, "Sky");
    auto* hint = Sprite(*scene, "Hint");
    ASSERT_TRUE(bush && ball && beam && sky && hint);
    EXPECT_TRUE(bush->Scenery());
    EXPECT_FALSE(ball->Scenery()); // art on a child of a body is the body's art
    EXPECT_FALSE(beam->Scenery()); // a collider without a rigid body is solid too
    EXPECT_TRUE(hk::DrawsBefore(*bush, *ball));
    EXPECT_TRUE(hk::DrawsBefore(*bush, *beam));
    EXPECT_TRUE(hk::DrawsBefore(*ball, *beam)); // bodies among themselves keep their order
    EXPECT_TRUE(hk::DrawsBefore(*sky, *bush));  // layers still come first
    EXPECT_TRUE(hk::DrawsBefore(*ball, *hint));
}
