// Prefab parameters: an instance chooses a prefab's declared values, and derived numbers follow.
#include "engine/data/Content.h"
#include "engine/data/PrefabParameters.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"
#include "support/TestWorld.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Checks that a prefab's declared parameters reach its components, its children and the prefabs
// nested in it, and that bad values fail the load with a clear message. Sized receives the
// results: a pair, a number and a string. The fixture writes the prefabs Plank and Shelf to a
// temporary folder and makes it the content root before each test, then restores the old root
// afterwards. The expression evaluator is also tested directly, without a scene.
class Sized : public hk::Component {
public:
    hk::Vec2 size{};
    float inset = 0;
    std::string look;
    static void Reflect(hk::Fields<Sized>& f)
    {
        f.Field("size", &Sized::size);
        f.Field("inset", &Sized::inset);
        f.Field("look", &Sized::look);
    }
};
HK_REGISTER_COMPONENT(Sized);

// A content folder of its own holding one prefab with parameters and one that nests it.
class PrefabParametersScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        // A folder per test: ctest runs the fixture's tests at once, each wiping its folder first.
        root = std::string(HOOKLING_TEST_TMP) + "/content-parameters-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root + "/prefabs");
        fs::copy_file(std::string(HOOKLING_SOURCE_CONTENT) + "/project.json", root + "/project.json");
        // "$size" alone passes the whole pair on, while "$size.y / 2 - 0.1" works out one number.
        // With the defaults Grain gets y = 0.5 / 2 - 0.1 = 0.15 and a length of 5 - 0.8 = 4.2.
        std::ofstream(root + "/prefabs/Plank.json") << R"({"name": "Plank",
            "parameters": {"size": [5, 0.5], "look": "wood"},
            "components": [{"type": "Sized", "size": "$size", "look": "$look"}],
            "children": [{"name": "Grain", "position": [0, "$size.y / 2 - 0.1"],
                          "components": [{"type": "Sized", "size": ["$size.x - 0.8", 0.07], "inset": "-(1 + $size.y) * 2"}]}]})";
        // Shelf hands its width on as the first entry of Plank's size and leaves look to Plank's
        // default.
        std::ofstream(root + "/prefabs/Shelf.json") << R"({"name": "Shelf", "parameters": {"width": 2},
            "children": [{"prefab": "Plank", "name": "Board", "size": ["$width", 0.3]}]})";
        saved = hk::Content::Root();
        hk::Content::SetRoot(root);
        hk::SceneLoader::ClearCache();
    }
    // GoogleTest runs this even when an ASSERT ends the test body early, so the next test does not
    // inherit the temporary root.
    void TearDown() override
    {
        hk::Content::SetRoot(saved);
        hk::SceneLoader::ClearCache();
    }
    // Takes one or more objects without the surrounding brackets, expects the load to fail and
    // returns the message.
    std::string Error(const std::string& objects)
    {
        hk::test::TestWorld t;
        t.scenes["Bad"] = nlohmann::json::parse(R"({"objects": [)" + objects + "]}");
        std::string error;
        EXPECT_EQ(t.world.LoadSceneNow("Bad", &error), nullptr);
        return error;
    }
    std::string root, saved;
};

} // namespace

TEST(PrefabParameters, ExpressionsWorkOutNumbersFromPairsAndNumbers)
{
    // The json library makes the outer list an object because its elements are pairs that start
    // with a string; {4, 0.5} starts with a number and stays an array. So $size.x is 4 and $size.y
    // is 0.5.
    nlohmann::json values = {{"size", {4, 0.5}}, {"height", 3}};
    struct Case {
        const char* expression;
        double expected;
    } cases[] = {
        {"$size.x - 0.8", 3.2}, {"$size.y / 2 - 0.08", 0.17}, {"0.1 - $height / 2", -1.4},
        {"-$height * (1 + $size.y)", -4.5}, {"$height", 3}, {" 2 * 3 + 1 ", 7},
    };
    for (const Case& c : cases) EXPECT_NEAR(hk::PrefabParameters::Evaluate(c.expression, values), c.expected, 1e-9) << c.expression;
    // In order: a pair used as a number, an entry that does not exist, an undeclared name, a
    // missing operand, an open parenthesis, division by zero, two values without an operator, and
    // .x on a plain number.
    for (const char* bad : {"$size", "$size.z", "$width", "2 +", "(1", "1 / 0", "3 $height", "$height.x"}) {
        EXPECT_THROW(hk::PrefabParameters::Evaluate(bad, values), std::runtime_error) << bad;
    }
}

TEST_F(PrefabParametersScene, InstancesSetParametersAndDefaultsFillTheRest)
{
    hk::test::TestWorld t;
    // Short's Grain follows its size: 1.4 - 0.8 = 0.6 long, and inset -(1 + 0.5) * 2 = -3. Shelf
    // gives no name, so it is found under its prefab's.
    t.scenes["S"] = nlohmann::json::parse(R"({"objects": [
        {"prefab": "Plank", "name": "Short", "size": [1.4, 0.5]},
        {"prefab": "Plank", "name": "Plain"},
        {"prefab": "Plank", "name": "Iron", "look": "metal", "overrides": [{"path": "Grain", "active": false}]},
        {"prefab": "Shelf", "width": 3}]})");
    hk::Scene* s = t.world.LoadSceneNow("S");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Find("Short")->GetComponent<Sized>()->size, hk::Vec2(1.4f, 0.5f));
    EXPECT_NEAR(s->Find("Short/Grain")->GetComponent<Sized>()->size.x, 0.6f, 1e-6);
    EXPECT_NEAR(s->Find("Short/Grain")->transform.localPosition.y, 0.15f, 1e-6);
    EXPECT_FLOAT_EQ(s->Find("Short/Grain")->GetComponent<Sized>()->inset, -3.0f);
    EXPECT_EQ(s->Find("Plain")->GetComponent<Sized>()->size, hk::Vec2(5, 0.5f));
    EXPECT_EQ(s->Find("Plain")->GetComponent<Sized>()->look, "wood");
    EXPECT_EQ(s->Find("Iron")->GetComponent<Sized>()->look, "metal");
    EXPECT_FALSE(s->Find("Iron/Grain")->activeSelf());
    // A prefab passes its own parameters on to the prefabs it holds.
    EXPECT_EQ(s->Find("Shelf/Board")->GetComponent<Sized>()->size, hk::Vec2(3, 0.3f));
}

TEST_F(PrefabParametersScene, BadValuesAndUnknownKeysAreLoadErrorsNamingTheInstance)
{
    // The default value sets the shape a parameter accepts: a pair of numbers for size, a string
    // for look, a number for width. Plank does not declare width, so there it is an unknown key,
    // although Shelf accepts it.
    struct Case {
        const char* objects;
        const char* expected;
    } cases[] = {
        {R"({"prefab": "Plank", "name": "P", "size": 4})", "prefab 'Plank' ('P'): parameter 'size' expects a value like [5,0.5], got 4"},
        {R"({"prefab": "Plank", "size": [1, 2, 3]})", "parameter 'size' expects"},
        {R"({"prefab": "Plank", "look": 7})", "parameter 'look' expects"},
        {R"({"prefab": "Plank", "width": 2})", "unknown key 'width'"},
        {R"({"prefab": "Shelf", "width": "wide"})", "parameter 'width' expects"},
    };
    for (const Case& c : cases) {
        std::string error = Error(c.objects);
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
}
