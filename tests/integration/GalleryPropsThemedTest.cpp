// The themed props' gallery in the real game: it boots headless and plays 30 s of game time with
// no error and no missing colour in the log, its shooters fire on their own, and the character,
// hooked to the vase and reeled in against it, knocks it off its hinge.
#include "support/RunGame.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using hk::test::GameRun;

TEST(GalleryPropsThemed, PlaysThirtySecondsCleanlyAndItsPropsAnswer)
{
    std::string data = hk::test::FreshFolder("gallery_props_themed");
    // The vase's left flank, past the end of its shelf, from where the character starts.
    std::string input = hk::test::WriteFile(data, "vase.input", "0.5 downw 1 0.25 -0.95\n4.0 up 1\n");
    GameRun run = hk::test::RunHookling({"--headless", "--scene", "GalleryPropsThemed", "--seconds", "30", "--trace",
                                         "--data-dir", data, "--input", input});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    for (const auto& line : run.OfKind("log")) {
        const std::string text = line.value("text", "");
        EXPECT_NE(line.value("level", ""), "error") << text;
        EXPECT_EQ(text.find("Palette:"), std::string::npos) << text;
    }
    std::vector<std::string> sounds;
    for (const auto& line : run.OfKind("sound")) sounds.push_back(line["name"]);
    auto count = [&sounds](const char* name) { return std::count(sounds.begin(), sounds.end(), name); };
    // Three bullets, every 2 s from 1 s on; three snowballs, every 3 s from 1.5 s on.
    EXPECT_GE(count("Fire"), 40);
    EXPECT_GE(count("AppleFail"), 27);
    EXPECT_EQ(count("Vase"), 1);
    std::vector<std::string> stuck;
    for (const auto& line : run.OfKind("hook")) {
        if (line["state"] == "StickHit") stuck.push_back(line["state"]);
    }
    EXPECT_EQ(stuck.size(), 1u);
}

} // namespace
