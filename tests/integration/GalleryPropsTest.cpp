// The themed props' gallery booted headless and played for 30 s of game time: the first anvil
// drops and lands, the bridge gives under the hanging player and lets the hook go, and nothing
// writes an error or a warning to the log.
#include "support/RunGame.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// World-unit presses from the character's corner: the bridge's post, then its deck, then the
// balloon and the ball's shelf.
constexpr const char* Script = R"(
0.5 downw 1 -4.0 -1.0
3.0 up 1
4.0 downw 1 -3.4 3.4
8.0 up 1
9.0 downw 1 1.0 3.6
12.0 up 1
13.0 downw 1 5.5 3.3
16.0 up 1
)";

TEST(GalleryProps, PlaysThirtySecondsWithTheHookAndLogsNoErrorOrWarning)
{
    std::string data = hk::test::FreshFolder("gallery_props");
    std::string input = hk::test::WriteFile(data, "gallery.input", Script);
    hk::test::GameRun run = hk::test::RunHookling(
        {"--headless", "--scene", "GalleryProps", "--seconds", "30", "--trace", "--data-dir", data, "--input", input});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    EXPECT_EQ(run.stderrText.find("[error]"), std::string::npos) << run.stderrText;
    EXPECT_EQ(run.stderrText.find("[warning]"), std::string::npos) << run.stderrText;

    int sticks = 0;
    for (const auto& l : run.OfKind("hook")) sticks += l["state"] == "StickHit";
    EXPECT_GE(sticks, 3);
    std::vector<std::string> sounds;
    for (const auto& l : run.OfKind("sound")) sounds.push_back(l["name"]);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "AnvilFall"), 1) << "only the first anvil drops";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Bridge"), 1) << "the bridge gives under the hanging player";
    // The break drops the press: the hook flies home at once although the finger is still down.
    double bridgeAt = -1.0, backAfterBridge = -1.0;
    for (const auto& l : run.trace) {
        if (l.value("kind", "") == "sound" && l["name"] == "Bridge") bridgeAt = l["t"];
        if (bridgeAt >= 0.0 && backAfterBridge < 0.0 && l.value("kind", "") == "hook" && l["state"] == "BackFlight") backAfterBridge = l["t"];
    }
    ASSERT_GE(bridgeAt, 0.0);
    EXPECT_LT(backAfterBridge - bridgeAt, 0.05) << "BackFlight follows the break before the finger lifts at 8 s";
    const auto log = run.LogTexts();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Hookling stopped");
}

} // namespace
