// The shipped game, headless, driven by input scripts through its real menus; read through the trace.
#include "support/RunGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using hk::test::GameRun;
using hk::test::RunHookling;
using nlohmann::json;

namespace {

std::vector<std::string> Field(const GameRun& run, const std::string& kind, const std::string& field)
{
    std::vector<std::string> out;
    for (const auto& l : run.OfKind(kind)) out.push_back(l[field].get<std::string>());
    return out;
}

double TimeOf(const GameRun& run, const std::string& kind, const std::string& field, const std::string& value, int nth = 1)
{
    for (const auto& l : run.OfKind(kind)) {
        if (l[field] == value && --nth == 0) return l["t"];
    }
    return -1.0;
}

int Count(const std::vector<std::string>& list, const std::string& value)
{
    return static_cast<int>(std::count(list.begin(), list.end(), value));
}

// The view lines of one view, as "show"/"hide".
std::vector<std::string> ViewOps(const GameRun& run, const std::string& view)
{
    std::vector<std::string> out;
    for (const auto& l : run.OfKind("view")) {
        if (l["name"] == view) out.push_back(l["op"]);
    }
    return out;
}

json LastLevelLine(const GameRun& run)
{
    auto lines = run.OfKind("level");
    return lines.empty() ? json() : lines.back();
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Screen points of the menu buttons at the default 1280x720 window.
constexpr const char* PauseRestart = "640 376";
constexpr const char* PauseMainMenu = "640 466";
constexpr const char* PauseSkip = "544 556"; // Skip level shares its row with Watch
constexpr const char* MainMenuLevel1 = "195 380";

} // namespace

TEST(LevelFlow, AFreshLaunchPlaysLevelOneWithoutTheMainMenu)
{
    std::string data = hk::test::FreshFolder("flow-fresh");
    auto run = RunHookling({"--headless", "--trace", "--seconds", "6", "--data-dir", data});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    auto states = Field(run, "flow", "state");
    ASSERT_GE(states.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + 5),
              (std::vector<std::string>{"StartGame", "UnloadAssets", "LoadLevel", "StartLevel", "PlayLevel"}));
    EXPECT_EQ(states.size(), 5u);
    EXPECT_GE(TimeOf(run, "flow", "state", "LoadLevel") - TimeOf(run, "flow", "state", "UnloadAssets"), 0.99);
    EXPECT_TRUE(ViewOps(run, "MainMenu").empty());
    json level = LastLevelLine(run);
    ASSERT_TRUE(level.is_object());
    EXPECT_EQ(level["current"], 1);
    EXPECT_EQ(level["open"], 1);
    const std::string scene = "Level" + std::to_string(level["scene"].get<int>());
    EXPECT_EQ(Count(Field(run, "scene", "name"), scene), 1);
}

TEST(LevelFlow, LevelOnesSolutionPassesItAndTheOpenLevelSurvivesARestart)
{
    std::string data = hk::test::FreshFolder("flow-pass");
    auto first = RunHookling({"--headless", "--trace", "--seconds", "1", "--data-dir", data});
    json level = LastLevelLine(first);
    ASSERT_TRUE(level.is_object());
    std::string solution =
        std::string(HOOKLING_SOURCE_CONTENT) + "/solutions/Level" + std::to_string(level["scene"].get<int>()) + ".input";
    ASSERT_FALSE(ReadText(solution).empty()) << solution;

    data = hk::test::FreshFolder("flow-pass");
    std::string script = hk::test::WriteFile(data, "solution.input", ReadText(solution));
    auto run = RunHookling({"--headless", "--trace", "--seconds", "40", "--data-dir", data, "--input", script});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    const double passed = TimeOf(run, "event", "name", "LevelPassed");
    ASSERT_GT(passed, 0.0);
    const double nextLoad = TimeOf(run, "flow", "state", "LoadLevel", 2);
    ASSERT_GT(nextLoad, 0.0);
    EXPECT_GE(nextLoad - passed, 1.5);
    EXPECT_EQ(LastLevelLine(run)["open"], 2);

    auto again = RunHookling({"--headless", "--trace", "--seconds", "1.5", "--data-dir", data});
    ASSERT_EQ(again.status, 0) << again.stderrText;
    EXPECT_EQ(LastLevelLine(again)["current"], 2);
    EXPECT_EQ(LastLevelLine(again)["open"], 2);
}

TEST(LevelFlow, MenusDrivePauseContinueRestartMainMenuAndSkip)
{
    std::string data = hk::test::FreshFolder("flow-menus");
    std::string script = hk::test::WriteFile(data, "menus.input",
                                             std::string("1.5 key escape\n"      // pause
                                                         "2.0 key escape\n"      // continue
                                                         "2.6 key escape\n"
                                                         "3.0 down 0 ") + PauseRestart + "\n3.05 up 0\n"
                                                         "5.5 key escape\n"
                                                         "6.0 down 0 " + PauseMainMenu + "\n6.05 up 0\n"
                                                         "7.0 down 0 " + MainMenuLevel1 + "\n7.05 up 0\n"
                                                         "9.5 key escape\n"
                                                         "10.0 down 0 " + PauseSkip + "\n10.05 up 0\n");
    auto run = RunHookling({"--headless", "--trace", "--seconds", "13", "--data-dir", data, "--open-level", "2",
                            "--input", script});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    auto events = Field(run, "event", "name");
    for (const char* e : {"PauseButton", "ContinueButton", "RestartButton", "MenuButton", "LevelButton", "SkipButton"})
        EXPECT_EQ(Count(events, e), e == std::string("PauseButton") ? 4 : 1) << e;
    auto states = Field(run, "flow", "state");
    EXPECT_EQ(Count(states, "RestartLevel"), 1);
    EXPECT_EQ(Count(states, "MainMenu"), 1);
    EXPECT_EQ(Count(states, "SkipLevel"), 1);
    EXPECT_EQ(states.back(), "PlayLevel");
    EXPECT_EQ(ViewOps(run, "MainMenu"), (std::vector<std::string>{"show", "hide"}));
    // Level 1 chosen from the menu, then skipped: the open level 2 stays, level 2 is played.
    json level = LastLevelLine(run);
    EXPECT_EQ(level["current"], 2);
    EXPECT_EQ(level["open"], 2);
}

TEST(LevelFlow, LosingFocusDuringPlayOpensThePauseMenu)
{
    std::string data = hk::test::FreshFolder("flow-focus");
    std::string script = hk::test::WriteFile(data, "focus.input", "2.0 focus 0\n2.5 focus 1\n");
    auto run = RunHookling({"--headless", "--trace", "--seconds", "3", "--data-dir", data, "--open-level", "2",
                            "--input", script});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    auto states = Field(run, "flow", "state");
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(states.end() - 2, states.end()), (std::vector<std::string>{"FocusLost", "PauseMenu"}));
    EXPECT_EQ(ViewOps(run, "PauseMenu").back(), "show");
}

TEST(LevelFlow, LosingFocusDuringTheFirstTutorialPausesWithoutTheMenu)
{
    std::string data = hk::test::FreshFolder("flow-tutorial");
    std::string script = hk::test::WriteFile(data, "focus.input", "1.6 focus 0\n2.2 focus 1\n");
    auto run = RunHookling({"--headless", "--trace", "--seconds", "3", "--data-dir", data, "--input", script});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    auto states = Field(run, "flow", "state");
    EXPECT_EQ(states.back(), "PlayLevel");
    EXPECT_EQ(Count(states, "FocusLost"), 0);
    EXPECT_TRUE(ViewOps(run, "PauseMenu").empty());
    EXPECT_TRUE(ViewOps(run, "GameMenu").empty()); // the tutorial keeps the overlay hidden
}

TEST(LevelFlow, AFallIntoTheRestartAreaRestartsTheLevelByItself)
{
    // Level 5 is a descent over a pit: a swing from its first peg let go too early drops the
    // character in, far short of the candy's island.
    std::string data = hk::test::FreshFolder("flow-fall");
    std::string script = hk::test::WriteFile(data, "fall.input", "1.30 downw 1 -2.5 1.9\n2.0 up 1\n");
    auto run = RunHookling({"--headless", "--trace", "--seconds", "7", "--data-dir", data, "--open-level", "5",
                            "--input", script});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    auto events = Field(run, "event", "name");
    EXPECT_EQ(Count(events, "LevelAutoRestarted"), 1);
    EXPECT_EQ(Count(events, "LevelPassed"), 0);
    auto states = Field(run, "flow", "state");
    EXPECT_EQ(Count(states, "AutoRestartLevel"), 1);
    EXPECT_EQ(states.back(), "PlayLevel");
    // The same level again, and its loss did not open another.
    auto scenes = Field(run, "scene", "name");
    EXPECT_EQ(Count(scenes, "Level5"), 3); // loaded, unloaded, loaded
    EXPECT_EQ(LastLevelLine(run)["current"], 5);
    EXPECT_EQ(LastLevelLine(run)["open"], 5);
}
