// Accessibility choices over the real progress file: defaults, every choice across a launch, and a
// stored text size that is not one of the offered sizes.
#include "game/settings/Accessibility.h"

#include "engine/ui/Text.h"
#include "game/progress/ProgressTestSupport.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

using test::FreshTestFolder;
using test::OpenProgressFile;
using test::ProgressLaunch;

TEST(Accessibility, ChoicesAreStoredAppliedAndSurviveALaunch)
{
    auto dir = FreshTestFolder();
    {
        ProgressLaunch launch(dir);
        EXPECT_FALSE(Accessibility::ReducedMotion());
        EXPECT_FALSE(Accessibility::ColourBlindLook());
        EXPECT_EQ(Accessibility::TextSize(), 100);
        std::vector<int32_t> cycle;
        for (int i = 0; i < 4; ++i) {
            Accessibility::SetTextSize(Accessibility::NextTextSize());
            cycle.push_back(Accessibility::TextSize());
        }
        EXPECT_EQ(cycle, (std::vector<int32_t>{125, 150, 100, 125}));
        EXPECT_FLOAT_EQ(Text::ReadingScale(), 1.25f) << "applied at once";
        Accessibility::SetReducedMotion(true);
        Accessibility::SetColourBlindLook(true);
    }
    ProgressLaunch next(dir);
    EXPECT_TRUE(Accessibility::ReducedMotion());
    EXPECT_TRUE(Accessibility::ColourBlindLook());
    EXPECT_EQ(Accessibility::TextSize(), 125);
    Accessibility::SetTextSize(100);
    Text::SetReadingScale(1.0f);
}

TEST(Accessibility, AStoredTextSizeThatIsNotOfferedReadsAsTheNormalSize)
{
    auto dir = FreshTestFolder();
    for (int32_t stored : {0, 99, 175, -125, 1000000}) {
        {
            PrefsStore file = OpenProgressFile(dir);
            file.SetInt(Accessibility::TextSizeKey, stored);
            ASSERT_TRUE(file.Save());
        }
        ProgressLaunch launch(dir);
        EXPECT_EQ(Accessibility::TextSize(), 100) << stored;
        EXPECT_EQ(Accessibility::NextTextSize(), 125) << stored;
    }
    Accessibility::SetTextSize(200);
    EXPECT_EQ(Accessibility::TextSize(), 100) << "an unoffered size is refused";
    Text::SetReadingScale(1.0f);
}

} // namespace
} // namespace hk
