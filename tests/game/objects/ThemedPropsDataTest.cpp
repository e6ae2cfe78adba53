// The themed props as level data: every prefab builds with its component where a level expects
// it, and a bad scene value is a load error naming its field instead of reaching the physics.
#include "ObjectsFixture.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

using nlohmann::json;
using test::ObjectsWorld;

TEST(ThemedPropPrefabs, EachBuildsWithItsComponentInPlace)
{
    const struct {
        const char* prefab;
        const char* path; // from the instance root
        const char* component;
    } cases[] = {
        {"Anvils", "", "Anvils"},           {"Apple", "Fruit", "Apple"},          {"Balloon", "", "Balloon"},
        {"Bird", "", "Bird"},               {"BalloonBasket", "", "BalloonBasket"}, {"BallWoodBig", "", "BallWoodBig"},
        {"BigStone", "", "BigStone"},       {"BreakBridge", "Deck", "BreakBridge"}, {"BrickWall", "Wall", "BrickWall"},
        {"Broom", "Stick", "Broom"},        {"BroomRight", "Stick", "BroomRight"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        ObjectsWorld w;
        w.Build({{{"prefab", c.prefab}, {"name", "It"}}});
        GameObject* at = w.Find("It")->FindChild(c.path);
        ASSERT_NE(at, nullptr) << c.path;
        bool found = false;
        for (const auto& comp : at->Components()) found |= comp->TypeName() == c.component;
        EXPECT_TRUE(found);
        w.Run(0.5); // and runs without complaint
        for (const auto& text : w.trace.LogTexts()) ADD_FAILURE() << text;
    }
}

TEST(ThemedPropData, ABadValueIsALoadErrorNamingItsField)
{
    // A number fine for the JSON reader that is infinite as a 32-bit float.
    const std::string huge = "1e39";
    const struct {
        const char* type;
        std::string fields;
        const char* field;
    } cases[] = {
        {"Anvils", R"("anvils": [], "times": [1])", "anvils"},
        {"Anvils", R"("times": [])", "times"},
        {"Anvils", R"("times": [1, )" + huge + "]", "times"},
        {"Apple", R"("fallTime": 0)", "fallTime"},
        {"Apple", R"("fallReactionForce": -1)", "fallReactionForce"},
        {"Balloon", R"("radius": )" + huge, "radius"},
        {"Bird", R"("angularVelocity": -)" + huge, "angularVelocity"},
        {"BrickWall", R"("breakHitNumber": 0)", "breakHitNumber"},
        {"BrickWall", R"("breakVelocity": )" + huge, "breakVelocity"},
        {"Broom", R"("direction": 0)", "direction"},
        {"BroomRight", R"("direction": 2)", "direction"},
        {"Broom", R"("velocity": )" + huge, "velocity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.fields);
        ObjectsWorld w;
        try {
            w.Load(R"j({"objects": [{"name": "Prop", "components": [{"type": ")j" + std::string(c.type) + "\", " + c.fields + "}]}]}");
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("field '") + c.field + "'"), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace hk
