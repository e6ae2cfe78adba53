// Scenes and prefabs from JSON: fields by name, references by path, overrides, clear errors.
#include "engine/data/Content.h"
#include "engine/data/Project.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"
#include "support/TestWorld.h"
#include "support/TraceCapture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

enum class Mood { Calm, Angry };
NLOHMANN_JSON_SERIALIZE_ENUM(Mood, {{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}})

class Linked : public hk::Component {
public:
    float speed = 1.0f;
    Mood mood = Mood::Calm;
    hk::Vec2 offset{};
    std::vector<int> numbers;
    hk::GameObject* target = nullptr;
    Linked* peer = nullptr;
    std::vector<hk::GameObject*> many;
    std::vector<hk::Ref<hk::GameObject>> refs;
    int pokes = 0;
    void Poke() { ++pokes; }
    static void Reflect(hk::Fields<Linked>& f)
    {
        f.Field("speed", &Linked::speed);
        f.Field("mood", &Linked::mood);
        f.Field("offset", &Linked::offset);
        f.Field("numbers", &Linked::numbers);
        f.Field("target", &Linked::target);
        f.Field("peer", &Linked::peer);
        f.Field("many", &Linked::many);
        f.Field("refs", &Linked::refs);
        f.Method("Poke", &Linked::Poke);
    }
};
HK_REGISTER_COMPONENT(Linked);

std::string LoadError(const std::string& json)
{
    hk::test::TestWorld t;
    t.scenes["Bad"] = nlohmann::json::parse(json);
    std::string error;
    EXPECT_EQ(t.world.LoadSceneNow("Bad", &error), nullptr);
    return error;
}

} // namespace

TEST(SceneLoader, BindsFieldsAndResolvesReferencesByPath)
{
    hk::test::TestWorld t;
    t.scenes["S"] = nlohmann::json::parse(R"({"objects": [
        {"name": "A", "position": [1, 2], "rotation": 90, "tag": "Player", "layer": "PlayerBlock",
         "components": [{"type": "Linked", "speed": 3.5, "mood": "Angry", "offset": [4, 5], "numbers": [1, 2],
                         "target": "B/C", "peer": "B/C", "many": [".", "B"]}]},
        {"name": "B", "children": [{"name": "C", "position": [1, 0], "components": [{"type": "Linked", "peer": "../../A"}]}]}]})");
    hk::Scene* s = t.world.LoadSceneNow("S");
    ASSERT_NE(s, nullptr);
    auto* a = s->Find("A")->GetComponent<Linked>();
    auto* c = s->Find("B/C")->GetComponent<Linked>();
    EXPECT_FLOAT_EQ(a->speed, 3.5f);
    EXPECT_EQ(a->mood, Mood::Angry);
    EXPECT_EQ(a->offset, hk::Vec2(4, 5));
    EXPECT_EQ(a->numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(a->target, s->Find("B/C"));
    EXPECT_EQ(a->peer, c);
    EXPECT_EQ(c->peer, a);
    ASSERT_EQ(a->many.size(), 2u);
    EXPECT_EQ(a->many[0], s->Find("A"));
    EXPECT_EQ(a->many[1], s->Find("B"));
    EXPECT_EQ(s->Find("A")->tag, "Player");
    EXPECT_EQ(s->Find("A")->Layer(), hk::Project::LayerIndex("PlayerBlock"));
    EXPECT_TRUE(hk::Registry::CallMethod(*s->Find("A"), "Poke"));
    EXPECT_EQ(a->pokes, 1);
    EXPECT_FALSE(hk::Registry::CallMethod(*s->Find("A"), "NoSuchMethod"));
}

TEST(SceneLoader, ErrorsNameFileObjectAndField)
{
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Linked", "sped": 1}]}]})", "test:Bad: object 'A': component 'Linked': field 'sped': unknown field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "test:Bad: object 'A': unknown component type 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linked", "target": "Ghost"}]}]})", "no object at path 'Ghost'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linked", "speed": "fast"}]}]})", "field 'speed'"},
        {R"({"objects": [{"name": "A", "layer": "Lava"}]})", "unknown layer 'Lava'"},
        {R"({"objects": [{"name": "A", "tag": "Hero"}]})", "unknown tag 'Hero'"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "unknown key 'colour'"},
        {R"({"objects": [{"prefab": "DoesNotExist"}]})", "prefab 'DoesNotExist'"},
    };
    for (const Case& c : cases) {
        std::string error = LoadError(c.json);
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
}

// Numbers out of range are load errors naming the field, before anything reaches Box2D (whose
// own checks abort the game, release build included).
TEST(SceneLoader, NumbersOutOfRangeAreErrorsNamingTheField)
{
    struct Case {
        const char* object;
        const char* expected;
    } cases[] = {
        {R"("components": [{"type": "Rigidbody2D", "linearDrag": -1}])", "component 'Rigidbody2D': field 'linearDrag': must be a finite number from 0 to 1e+06, not -1"},
        {R"("components": [{"type": "Rigidbody2D", "angularDrag": -1}])", "field 'angularDrag': must be a finite number from 0"},
        {R"("components": [{"type": "Rigidbody2D", "velocity": [0, 1e39]}])", "field 'velocity': entry 1: must be a finite number from -1e+06 to 1e+06, not 1e+39"},
        {R"("components": [{"type": "Rigidbody2D", "angularVelocity": -1e39}])", "field 'angularVelocity'"},
        {R"("components": [{"type": "Rigidbody2D", "mass": -2}])", "field 'mass'"},
        {R"("components": [{"type": "BoxCollider2D", "size": [1, 1e20]}])", "component 'BoxCollider2D': field 'size': entry 1: must be a finite number from 0 to 10000, not 1e+20"},
        {R"("components": [{"type": "CircleCollider2D", "radius": -0.5}])", "field 'radius'"},
        {R"("components": [{"type": "SliderJoint2D", "motor": {"motorSpeed": 1, "maxMotorTorque": 1e30}}])", "field 'motor': 'maxMotorTorque': must be a finite number"},
        {R"("components": [{"type": "Linked", "numbers": [1, 2, 1e300]}])", "field 'numbers': entry 2: must be"},
        {R"("position": [1e39, 0])", "object 'A': 'position': entry 0: must be a finite number from -1e+06 to 1e+06, not 1e+39"},
        {R"("rotation": 1e39)", "object 'A': 'rotation'"},
        {R"("scale": -1e12)", "object 'A': 'scale'"},
    };
    for (const Case& c : cases) {
        std::string error = LoadError(std::string(R"({"objects": [{"name": "A", )") + c.object + "}]}");
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.object << "\n got: " << error;
        EXPECT_EQ(error.rfind("test:Bad: object 'A'", 0), 0u) << error;
    }
}

TEST(SceneLoader, PrefabInstancesTakeOverridesAndResolvePathsInsideThemselves)
{
    namespace fs = std::filesystem;
    std::string root = std::string(HOOKLING_TEST_TMP) + "/content-prefab";
    fs::remove_all(root);
    fs::create_directories(root + "/prefabs");
    fs::copy_file(std::string(HOOKLING_SOURCE_CONTENT) + "/project.json", root + "/project.json");
    std::ofstream(root + "/prefabs/Pair.json") << R"({"name": "Pair", "components": [{"type": "Linked", "target": "Right"}],
        "children": [{"name": "Left", "components": [{"type": "Linked", "speed": 1, "target": "Right"}]}, {"name": "Right"}]})";
    std::string saved = hk::Content::Root();
    hk::Content::SetRoot(root);
    hk::SceneLoader::ClearCache();
    {
        hk::test::TestWorld t;
        t.scenes["S"] = nlohmann::json::parse(R"({"objects": [
            {"prefab": "Pair", "name": "P1", "position": [5, 0], "overrides": [{"path": "Left", "components": {"Linked": {"speed": 7}}}]},
            {"prefab": "Pair", "name": "P2", "overrides": [{"path": "Right", "active": false}]}]})");
        hk::Scene* s = t.world.LoadSceneNow("S");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Find("P1")->transform.Position(), hk::Vec2(5, 0));
        EXPECT_FLOAT_EQ(s->Find("P1/Left")->GetComponent<Linked>()->speed, 7.0f);
        // Each instance's paths point into that instance.
        EXPECT_EQ(s->Find("P1/Left")->GetComponent<Linked>()->target, s->Find("P1/Right"));
        EXPECT_EQ(s->Find("P2")->GetComponent<Linked>()->target, s->Find("P2/Right"));
        EXPECT_FALSE(s->Find("P2/Right")->activeSelf());

        hk::GameObject* made = hk::SceneLoader::Instantiate(*s, "Pair", nullptr, {1, 1});
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->activeInHierarchy());
        EXPECT_EQ(made->GetComponent<Linked>()->target, made->FindChild("Right"));
    }
    hk::Content::SetRoot(saved);
    hk::SceneLoader::ClearCache();
}

TEST(SceneManager, LoadsAndUnloadsAFrameLaterWithACompletion)
{
    hk::test::TestWorld t;
    hk::test::TraceCapture trace;
    t.scenes["Main"] = nlohmann::json::parse(R"({"objects": [{"name": "Keep"}]})");
    t.scenes["Level1"] = nlohmann::json::parse(R"({"objects": [{"name": "Thing", "components": [{"type": "Linked"}]}]})");
    t.world.LoadSceneNow("Main");
    bool loaded = false;
    auto op = t.world.LoadSceneAsync("Level1");
    op->completed = [&] { loaded = true; };
    EXPECT_EQ(t.world.SceneCount(), 1);
    t.Step();
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(op->isDone);
    ASSERT_EQ(t.world.SceneCount(), 2);
    EXPECT_EQ(t.world.GetSceneAt(1)->name, "Level1");

    auto un = t.world.UnloadSceneAsync(1);
    EXPECT_EQ(t.world.SceneCount(), 2);
    t.Step();
    EXPECT_TRUE(un->isDone);
    EXPECT_EQ(t.world.SceneCount(), 1);
    auto scenes = trace.OfKind("scene");
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[1]["name"], "Level1");
    EXPECT_EQ(scenes[1]["op"], "loaded");
    EXPECT_EQ(scenes[2]["op"], "unloaded");
}

TEST(Transform, ChildFollowsParentPoseAndKeepsWorldPoseWhenReparented)
{
    hk::test::TestWorld t;
    hk::Scene& s = t.world.CreateScene("S");
    hk::GameObject& p = s.CreateObject("P");
    hk::GameObject& c = s.CreateObject("C", &p.transform);
    p.transform.localPosition = {2, 0};
    p.transform.localRotation = 90;
    p.transform.localScale = {2, 2};
    c.transform.localPosition = {1, 0};
    hk::Vec2 w = c.transform.Position();
    EXPECT_NEAR(w.x, 2.0f, 1e-5f);
    EXPECT_NEAR(w.y, 2.0f, 1e-5f);
    hk::Vec2 back = c.transform.InverseTransformPoint(w);
    EXPECT_NEAR(back.x, 0.0f, 1e-5f);
    c.transform.SetParent(nullptr, true);
    EXPECT_NEAR(c.transform.Position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(c.transform.Rotation(), 90.0f, 1e-5f);
}

// An instance's override binds a list field again: each entry must end where the override put it,
// whatever the prefab's list held. A shorter list once left the prefab's later entries written past
// the list's end (lost life tokens under the leak checker), a longer one into the old buffer.
TEST(SceneLoader, AnOverriddenListOfReferencesHoldsExactlyTheOverridesEntries)
{
    namespace fs = std::filesystem;
    std::string root = std::string(HOOKLING_TEST_TMP) + "/content-list-override";
    fs::remove_all(root);
    fs::create_directories(root + "/prefabs");
    fs::copy_file(std::string(HOOKLING_SOURCE_CONTENT) + "/project.json", root + "/project.json");
    std::ofstream(root + "/prefabs/Row.json") << R"({"name": "Row",
        "components": [{"type": "Linked", "refs": ["./A", "./B", "./C"], "many": ["./A", "./B", "./C"]}],
        "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}, {"name": "E"}]})";
    std::string saved = hk::Content::Root();
    hk::Content::SetRoot(root);
    hk::SceneLoader::ClearCache();
    {
        hk::test::TestWorld t;
        t.scenes["S"] = nlohmann::json::parse(R"({"objects": [
            {"prefab": "Row", "name": "Short", "overrides": [{"path": "", "components": {"Linked": {"refs": ["./C"], "many": ["./B"]}}}]},
            {"prefab": "Row", "name": "Long", "overrides": [{"path": "", "components": {"Linked": {"refs": ["./E", "./D", "./C", "./B", "./A"]}}}]}]})");
        hk::Scene* s = t.world.LoadSceneNow("S");
        ASSERT_NE(s, nullptr);
        const Linked* shorter = s->Find("Short")->GetComponent<Linked>();
        ASSERT_EQ(shorter->refs.size(), 1u);
        EXPECT_EQ(shorter->refs[0].get(), s->Find("Short/C"));
        ASSERT_EQ(shorter->many.size(), 1u);
        EXPECT_EQ(shorter->many[0], s->Find("Short/B"));
        const Linked* longer = s->Find("Long")->GetComponent<Linked>();
        ASSERT_EQ(longer->refs.size(), 5u);
        const char* expected[] = {"Long/E", "Long/D", "Long/C", "Long/B", "Long/A"};
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(longer->refs[i].get(), s->Find(expected[i])) << i;
    }
    hk::Content::SetRoot(saved);
    hk::SceneLoader::ClearCache();
}
