// The accessibility menu in the real game, reached and used with the keyboard alone: each choice
// takes effect and is still in force at the next launch.
#include "support/RunGame.h"

#include <gtest/gtest.h>

using nlohmann::json;

TEST(AccessibilityLaunch, EachChoiceTakesEffectAndSurvivesARestart)
{
    std::string data = hk::test::FreshFolder("accessibility");
    // Pause, main menu, settings, accessibility; then reduced motion, the colour-blind look and the
    // text size twice (125, then 150 %). A view's first key press only picks where the selection starts.
    std::string script = hk::test::WriteFile(data, "menus.input",
        "2.0 key escape\n3.0 key down\n3.3 key down\n3.6 key down\n3.9 key enter\n"
        "5.5 key down\n5.8 key enter\n"
        "7.0 key down\n7.2 key down\n7.4 key down\n7.6 key down\n7.8 key down\n8.4 key enter\n"
        "9.5 key down\n9.7 key enter\n9.9 key down\n10.1 key enter\n10.3 key down\n10.5 key enter\n10.7 key enter\n");
    auto first = hk::test::RunHookling({"--headless", "--trace", "--data-dir", data, "--open-level", "8", "--seconds", "11",
                                        "--input", script});
    ASSERT_EQ(first.status, 0) << first.stderrText;
    json last;
    for (const json& a : first.OfKind("accessibility"))
        if (a.contains("textSize")) last = a;
    ASSERT_FALSE(last.is_null());
    EXPECT_EQ(last["reducedMotion"], true);
    EXPECT_EQ(last["colourBlindLook"], true);
    EXPECT_EQ(last["textSize"], 150);
    bool filterOff = false;
    for (const std::string& line : first.LogTexts()) filterOff |= line == "Screen filter: off";
    EXPECT_TRUE(filterOff) << "reduced motion takes the screen filter away at once";

    auto second = hk::test::RunHookling({"--headless", "--trace", "--data-dir", data, "--seconds", "1.5"});
    ASSERT_EQ(second.status, 0) << second.stderrText;
    json startUp, marks;
    for (const json& a : second.OfKind("accessibility")) (a.contains("textSize") ? startUp : marks) = a;
    ASSERT_FALSE(startUp.is_null());
    EXPECT_EQ(startUp["reducedMotion"], true);
    EXPECT_EQ(startUp["colourBlindLook"], true);
    EXPECT_EQ(startUp["textSize"], 150);
    ASSERT_FALSE(marks.is_null()) << "the level is loaded with its colour-blind marks";
    EXPECT_GT(marks["colourBlindMarks"].get<int>(), 0);
    for (const std::string& line : second.LogTexts()) EXPECT_NE(line, "Screen filter: on");
}
