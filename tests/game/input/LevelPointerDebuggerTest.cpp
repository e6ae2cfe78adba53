// The level touch marker: active while "Show Level Touch" reads on (developer mode on), drawn only
// while the level is pressed, at the press position.
#include "devtools/DevToolHooks.h"
#include "devtools/DeveloperMode.h"
#include "devtools/SRHelper.h"
#include "devtools/SROptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderable.h"
#include "game/input/LevelPointer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <map>

using namespace hk;

TEST(LevelPointerDebugger, FollowsThePressWhileShownAndTheModeIsOn)
{
    DevToolHooks saved = DevToolHooks::Current();
    std::map<std::string, bool> flags{{"DeveloperMode", true}, {"ShowLevelTouchOption", true}};
    DevToolHooks::Current().readFlag = [&](const std::string& k) { return flags[k]; };
    DevToolHooks::Current().writeFlag = [&](const std::string& k, bool v) { flags[k] = v; };
    DevToolHooks::Current().remoteFetched = [] { return true; };
    DevToolHooks::Current().developerModeAvailable = [] { return true; };
    SRHelper::ResetForTests();
    SROptions::ResetForTests();
    DeveloperMode::ResetForTests();
    {
        test::TestWorld t;
        t.scenes["Marker"] = {{"objects", nlohmann::json::array({
            {{"name", "DeveloperMode"}, {"components", {{{"type", "DeveloperMode"}}}}},
            {{"name", "Marker"}, {"components", {{{"type", "SpriteRenderer"}, {"shape", "circle"}}, {{"type", "LevelPointerDebugger"}}}}},
        })}};
        std::string error;
        Scene* scene = t.world.LoadSceneNow("Marker", &error);
        ASSERT_NE(scene, nullptr) << error;
        GameObject* marker = scene->Find("Marker");
        LevelPointer::IsPressed = false;
        t.Step();
        ASSERT_TRUE(marker->activeSelf());
        auto* sprite = marker->GetComponent<Renderable>();
        EXPECT_FALSE(sprite->enabled());

        LevelPointer::IsPressed = true;
        LevelPointer::PressPosition = {3.5f, -2.0f};
        t.Step();
        EXPECT_TRUE(sprite->enabled());
        EXPECT_EQ(marker->transform.Position(), (Vec2{3.5f, -2.0f}));

        SROptions::Current()->Set("ShowLevelTouchOption", false);
        EXPECT_FALSE(marker->activeSelf());
        SROptions::Current()->Set("ShowLevelTouchOption", true);
        EXPECT_TRUE(marker->activeSelf());
        DeveloperMode::Switch(); // off
        EXPECT_FALSE(marker->activeSelf());
        DeveloperMode::Switch(); // on again: the stored option brings it back
        EXPECT_TRUE(marker->activeSelf());
        LevelPointer::IsPressed = false;
    }
    SROptions::ResetForTests();
    DeveloperMode::ResetForTests();
    SRHelper::ResetForTests();
    DevToolHooks::Current() = saved;
}
