// The motion gallery booted headless and played for 30 s of game time: every exhibit loads, the
// hook sticks to the moving ones, and nothing writes an error or a warning to the log.
#include "support/RunGame.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// World-unit presses on the gallery's exhibits, held and let go.
constexpr const char* Script = R"(
0.5 downw 1 -1 2.8      # the capped wheel
3.0 up 1
4.0 downw 1 2.8 2.0     # the weight on its distance joint
6.5 up 1
7.5 downw 1 -5.6 3.0    # the spinner
9.5 up 1
11.0 downw 1 -4.6 -4.0  # into the pool
13.0 up 1
15.0 downw 1 6.8 2.6    # the mover
18.0 up 1
20.0 downw 1 1.6 -5.0   # the chicks' alarm
22.0 up 1
)";

TEST(GalleryMotion, PlaysThirtySecondsWithTheHookAndLogsNoErrorOrWarning)
{
    std::string data = hk::test::FreshFolder("gallery_motion");
    std::string input = hk::test::WriteFile(data, "gallery.input", Script);
    hk::test::GameRun run = hk::test::RunHookling(
        {"--headless", "--scene", "GalleryMotion", "--seconds", "30", "--trace", "--data-dir", data, "--input", input});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    EXPECT_EQ(run.stderrText.find("[error]"), std::string::npos) << run.stderrText;
    EXPECT_EQ(run.stderrText.find("[warning]"), std::string::npos) << run.stderrText;

    int sticks = 0;
    for (const auto& l : run.OfKind("hook")) sticks += l["state"] == "StickHit";
    EXPECT_GE(sticks, 3) << "the hook holds on the moving exhibits";
    std::vector<std::string> sounds;
    for (const auto& l : run.OfKind("sound")) sounds.push_back(l["name"]);
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), "Fans") << "the fan named \"Fans\" hums at start";
    const auto log = run.LogTexts();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Hookling stopped");
}

} // namespace
