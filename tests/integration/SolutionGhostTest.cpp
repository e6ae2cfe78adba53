// Watching the solution in the real game: the pause menu's Watch restarts the level, the stored
// solution plays on the live level while fingers are ignored, and the level is handed back at its
// start without being passed.
#include "app/Verify.h"
#include "support/RunGame.h"

#include <gtest/gtest.h>

using nlohmann::json;

TEST(SolutionGhost, WatchPlaysTheSolutionThenHandsTheLevelBackUnpassed)
{
    std::string data = hk::test::FreshFolder("ghost");
    // Pause; Continue, Restart, Main menu, Skip, then Watch to the right of Skip. A finger on the
    // level while the ghost plays, and one after the level is handed back.
    std::string script = hk::test::WriteFile(data, "watch.input",
        "1.5 key escape\n2.0 key down\n2.2 key down\n2.4 key down\n2.6 key down\n2.8 key right\n3.0 key enter\n"
        "4.0 downw 5 8 -3\n4.3 up 5\n"
        "8.0 downw 6 -7 4\n8.2 up 6\n");
    const int level = hk::LevelOfScene(hk::PlayOrder(), 2);
    ASSERT_GT(level, 0);
    auto run = hk::test::RunHookling({"--headless", "--trace", "--data-dir", data, "--open-level", std::to_string(level), "--seconds", "9",
                                      "--input", script});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    double start = -1, end = -1;
    for (const json& g : run.OfKind("ghost")) {
        if (g["op"] == "start") start = g["t"];
        if (g["op"] == "end") {
            end = g["t"];
            EXPECT_EQ(g["reason"], "won") << "level 2's solution wins as the ghost plays it";
        }
    }
    ASSERT_GT(start, 0);
    ASSERT_GT(end, start);
    std::vector<json> downs;
    for (const json& p : run.OfKind("pointer"))
        if (p["op"] == "down") downs.push_back(p);
    for (const json& d : downs) {
        const double t = d["t"];
        if (t > start && t < end) {
            EXPECT_NE(d["pos"][0].get<double>(), 8.0) << "a finger during the ghost's play";
        }
    }
    bool playerPressAfter = false;
    for (const json& d : downs) playerPressAfter |= d["t"].get<double>() > end && d["pos"][0].get<double>() < -6.5;
    EXPECT_TRUE(playerPressAfter) << "the level is the player's again";
    for (const json& f : run.OfKind("flow")) EXPECT_NE(f["state"], "PassLevel") << "a ghost's win passes nothing";
    EXPECT_TRUE(run.OfKind("best").empty());
    for (const json& e : run.OfKind("event")) EXPECT_NE(e["name"], "LevelPassed");
}
