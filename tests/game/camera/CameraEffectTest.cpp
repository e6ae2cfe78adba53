// The screen filter follows the stored choice, and a device judged slow, at start or once the
// fetched slow-device rule comes in, has it forced off for good.
#include "engine/platform/Device.h"
#include "engine/render/ScreenFilter.h"
#include "game/camera/CameraEffect.h"
#include "game/progress/ProgressTestSupport.h"
#include "game/settings/GameDevice.h"

#include <gtest/gtest.h>

using namespace hk;
using namespace hk::test;

namespace {

struct CameraLaunch {
    explicit CameraLaunch(const std::filesystem::path& folder) : launch(folder)
    {
        launch.scenes["Camera"] = {{"objects",
                                    {{{"name", "MainCamera"},
                                      {"tag", "MainCamera"},
                                      {"components", {{{"type", "Camera"}}, {{"type", "ScreenFilter"}}, {{"type", "CameraEffect"}}}}}}}};
        std::string error;
        Scene* scene = launch.world.LoadSceneNow("Camera", &error);
        EXPECT_NE(scene, nullptr) << error;
        filter = scene ? scene->FindFirst<ScreenFilter>() : nullptr;
    }
    ProgressLaunch launch;
    ScreenFilter* filter = nullptr;
};

class CameraEffectTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Device::SetProfile(nlohmann::json::object());
        GameDevice::ApplyRule(GameDevice::DefaultRule());
    }
};

} // namespace

TEST_F(CameraEffectTest, OnByDefaultOnAFastDeviceAndOffForGoodOnceTheFetchedRuleCallsItSlow)
{
    Device::SetProfile({{"memoryMB", 8192}, {"graphicsDevice", "Mali-G78"}});
    const auto folder = FreshTestFolder();
    {
        CameraLaunch game(folder);
        ASSERT_NE(game.filter, nullptr);
        EXPECT_TRUE(game.filter->enabled());
        EXPECT_TRUE(CameraEffect::EffectEnabled());

        GameDevice::ApplyRule({9000, "Adreno (TM) 615"}); // fetched while the game runs: now slow
        EXPECT_FALSE(game.filter->enabled());
        EXPECT_FALSE(CameraEffect::EffectEnabled());
    }
    // Judged fast again at the next start, the device keeps the filter off.
    GameDevice::ApplyRule(GameDevice::DefaultRule());
    CameraLaunch again(folder);
    EXPECT_FALSE(again.filter->enabled());
}

TEST_F(CameraEffectTest, AFastDeviceKeepsThePlayersChoiceWhenTheRuleComesIn)
{
    Device::SetProfile({{"memoryMB", 8192}, {"graphicsDevice", "Mali-G78"}});
    CameraLaunch game(FreshTestFolder());
    CameraEffect::SetEffectEnabled(false);
    EXPECT_FALSE(game.filter->enabled());
    CameraEffect::SetEffectEnabled(true);
    GameDevice::ApplyRule({1024, "Adreno (TM) 510"});
    EXPECT_TRUE(game.filter->enabled());
}
