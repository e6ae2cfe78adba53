// The frame-rate rule and the slow-device verdict, as tables.
#include "game/settings/GameDevice.h"
#include "game/settings/GameSettings.h"

#include <gtest/gtest.h>

using hk::GameSettings;

TEST(GameSettings, TheFrameRateRuleFollowsThePanel)
{
    const struct {
        int refresh, target;
    } cases[] = {
        {0, 60},   {-5, 60},  {30, 60},  {59, 60},  {60, 60},  {61, 60},  {62, 62},  {75, 75},   {90, 90},
        {100, 100}, {118, 118}, {119, 60}, {120, 60}, {121, 60}, {122, 61}, {144, 72}, {165, 82}, // 82.5 rounds to even
        {180, 60}, {200, 67}, {240, 60}, {239, 60}, {241, 60}, {360, 60}, {500, 62},
    };
    for (const auto& c : cases) EXPECT_EQ(GameSettings::GetTargetFrameRate(c.refresh), c.target) << c.refresh << " Hz";
}

TEST(GameSettings, TheMinorVersionIsTheVersionsFirstFourCharacters)
{
    ASSERT_GE(GameSettings::Version().size(), 4u);
    EXPECT_EQ(GameSettings::MinorVersion(), GameSettings::Version().substr(0, 4));
}

TEST(GameDevice, SlowByMemoryOrByAListedGraphicsDevice)
{
    const hk::GameDevice::SlowRule rule = hk::GameDevice::DefaultRule(); // the remote settings' defaults
    const struct {
        int memory;
        const char* gpu;
        bool slow;
    } cases[] = {
        {2048, "Mali-G78", true},           // less memory than 2100 MB, whatever the graphics
        {2100, "Mali-G78", false},
        {8192, "Adreno (TM) 615", true},    // listed
        {8192, "Adreno (TM) 510", true},
        {8192, "adreno (tm) 615", false},   // the list is case-sensitive
        {8192, "Adreno (TM) 640", false},
        {8192, "", false},                  // no name is never listed
    };
    for (const auto& c : cases) EXPECT_EQ(hk::GameDevice::IsSlow(c.memory, c.gpu, rule), c.slow) << c.memory << " " << c.gpu;

    hk::GameDevice::SlowRule fetched{4096, "Mali-G52"};
    EXPECT_TRUE(hk::GameDevice::IsSlow(3000, "Mali-G78", fetched));
    EXPECT_TRUE(hk::GameDevice::IsSlow(8192, "Mali-G52", fetched));
}
