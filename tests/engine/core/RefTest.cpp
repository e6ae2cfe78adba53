// Ref<T>: references to objects and components that read as null once their target is destroyed.
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/data/Registry.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class Holder : public hk::Component {
public:
    hk::Ref<hk::GameObject> target;
    hk::Ref<Holder> peer;
    std::vector<hk::Ref<hk::GameObject>> many;
    static void Reflect(hk::Fields<Holder>& f)
    {
        f.Field("target", &Holder::target);
        f.Field("peer", &Holder::peer);
        f.Field("many", &Holder::many);
    }
};
HK_REGISTER_COMPONENT(Holder);

} // namespace

TEST(Ref, ScenePathsBindAndEveryKindOfDestructionClearsThem)
{
    hk::test::TestWorld t;
    t.scenes["S"] = nlohmann::json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "Holder", "target": "B", "peer": "B", "many": ["B", "B/C", "."]}]},
        {"name": "B", "components": [{"type": "Holder"}], "children": [{"name": "C"}]}]})");
    hk::Scene* s = t.world.LoadSceneNow("S");
    ASSERT_NE(s, nullptr);
    auto* a = s->Find("A")->GetComponent<Holder>();
    hk::GameObject* b = s->Find("B");
    hk::GameObject* c = s->Find("B/C");
    ASSERT_EQ(a->target.get(), b);
    ASSERT_EQ(a->peer.get(), b->GetComponent<Holder>());
    ASSERT_EQ(a->many.size(), 3u);
    EXPECT_EQ(a->many[1].get(), c);
    EXPECT_TRUE(a->target && !a->target.Lost());

    hk::World::Destroy(b->GetComponent<Holder>());
    EXPECT_EQ(a->peer.get(), nullptr) << "a destroyed component is inert at once";
    EXPECT_TRUE(a->peer.Lost());
    EXPECT_EQ(a->target.get(), b) << "its object lives on";

    hk::World::Destroy(b);
    EXPECT_EQ(a->target.get(), nullptr) << "a destroyed object reads as null at once";
    EXPECT_EQ(a->many[1].get(), c) << "its child stays readable until the end of the frame";
    t.Step();
    EXPECT_EQ(a->many[0].get(), nullptr);
    EXPECT_EQ(a->many[1].get(), nullptr) << "the child went with it";
    EXPECT_EQ(a->many[2].get(), s->Find("A"));

    // Memory of a freed object reused by a new one must not bring the old reference back.
    for (int i = 0; i < 32; ++i) s->CreateObject("Filler");
    EXPECT_EQ(a->target.get(), nullptr);
    EXPECT_FALSE(a->target);
}

TEST(Ref, WorksLikeTheRawPointerItReplaces)
{
    hk::test::TestWorld t;
    hk::Scene& s = t.world.CreateScene("S");
    hk::GameObject& o = s.CreateObject("O");
    auto* h = o.AddComponent<Holder>();
    hk::Ref<Holder> r = h;
    hk::Ref<hk::Component> base = r;
    hk::Ref<Holder> none;
    EXPECT_EQ(r, h);
    EXPECT_TRUE(r != nullptr && none == nullptr && !none && !none.Lost());
    EXPECT_EQ(base.get(), h);
    EXPECT_EQ(&r->gameObject(), &o);
    Holder* raw = r;
    EXPECT_EQ(raw, h);
    r = nullptr;
    EXPECT_FALSE(r.Lost());
}
