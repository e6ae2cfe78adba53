// Boots the real game binary headless and reads its trace.
#include "support/RunGame.h"

#include <SDL_image.h>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

using hk::test::RunHookling;

TEST(Launch, RunsHeadlessAndReportsTheLaunchOnce)
{
    std::string data = hk::test::FreshFolder("launch");
    auto run = RunHookling({"--headless", "--seconds", "2", "--trace", "--data-dir", data});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    auto logs = run.LogTexts();
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "Session Application: Launched"), 1);
    auto scenes = run.OfKind("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front()["name"], "Main");
    EXPECT_EQ(scenes.front()["op"], "loaded");
    // Every trace line carries time, frame and kind.
    for (const auto& line : run.trace) {
        EXPECT_TRUE(line.contains("t") && line.contains("frame") && line.contains("kind")) << line.dump();
    }
}

TEST(Launch, FocusLinesOfAnInputScriptBackgroundAndForegroundInOrder)
{
    std::string data = hk::test::FreshFolder("focus");
    std::string script = hk::test::WriteFile(data, "focus.input", "0.5 focus 0\n1.0 focus 1\n");
    auto run = RunHookling({"--headless", "--seconds", "2", "--trace", "--data-dir", data, "--input", script});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    std::vector<std::string> session;
    for (const auto& l : run.OfKind("log")) {
        std::string text = l["text"];
        if (text.rfind("Session ", 0) == 0) session.push_back(text);
    }
    EXPECT_EQ(session, (std::vector<std::string>{"Session Application: Launched", "Session Application: Backgrounded",
                                                 "Session Application: Foregrounded"}));
}

TEST(Launch, ScreenshotIsARealPngOfTheWindowSize)
{
    std::string data = hk::test::FreshFolder("shot");
    std::string png = data + "/shot.png";
    auto run = RunHookling({"--headless", "--seconds", "1.5", "--data-dir", data, "--window", "800x500",
                            "--screenshot", png + "@1"});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 800);
    EXPECT_EQ(s->h, 500);
    SDL_FreeSurface(s);
}

TEST(Launch, BadCommandLinesAndScriptLinesExitWithStatusTwo)
{
    std::string data = hk::test::FreshFolder("bad");
    std::string script = hk::test::WriteFile(data, "bad.input", "0.1 focus 1\n0.5 fcus 0\n");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--seconds", "soon"}, "--seconds"},
        {{"--screenshot", "a.png"}, "FILE@SECONDS"},
        {{"--window", "big"}, "WxH"},
        {{"--watch"}, "--watch: needs --scene"},
        {{"--headless", "--data-dir", data, "--input", script}, "bad.input:2: unknown event 'fcus'"},
        // Numbers CLI11's own checks let through: nan never ended the run, or became 1/60.
        {{"--seconds", "nan"}, "--seconds: expects a finite number of seconds, 0 or more, got 'nan'"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--fixed-dt", "nan"}, "--fixed-dt: expects a finite number of seconds above 0"},
        {{"--fixed-dt", "0"}, "--fixed-dt"},
        {{"--window", "1280x720x5"}, "WxH"},
        {{"--window", "1280x"}, "WxH"},
        {{"--screenshot", "s.png@nan"}, "--screenshot time in 's.png@nan'"},
        {{"--screenshot", "s.png@1e999"}, "--screenshot time"},
        {{"--remote-config-timeout", "nan"}, "--remote-config-timeout"},
        {{"--headless", "--data-dir", data, "--device", script}, "device profile " + script + ": not valid JSON"},
        {{"--headless", "--data-dir", data, "--input", "/dev/zero"}, "/dev/zero: not a regular file"},
        {{"--headless", "--data-dir", data, "--device", "/dev/zero"}, "/dev/zero: not a regular file"},
    };
    for (const auto& c : cases) {
        auto run = RunHookling(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.stderrText.find(c.message), std::string::npos) << run.stderrText;
    }
}

TEST(Launch, VersionAndHelpAnswerAndExitCleanly)
{
    auto version = RunHookling({"--version"});
    EXPECT_EQ(version.status, 0);
    auto help = RunHookling({"--help"});
    EXPECT_EQ(help.status, 0);
}

// The frame record: one line per frame, and a summary whose figures are those lines' own (a
// percentile taken over the wrong list, or a worst frame that points elsewhere, shows here).
TEST(Launch, StatsTimeEveryFrameAndSummariseThem)
{
    std::string data = hk::test::FreshFolder("stats");
    auto run = RunHookling({"--headless", "--seconds", "1", "--trace", "--stats", "--data-dir", data});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    auto frames = run.OfKind("frame");
    auto stats = run.OfKind("stats");
    ASSERT_EQ(stats.size(), 1u);
    const auto& s = stats.front();
    EXPECT_EQ(s["frames"].get<size_t>(), frames.size());
    EXPECT_GE(frames.size(), 60u) << "a second of 1/60 s frames";
    ASSERT_FALSE(frames.empty());
    EXPECT_FALSE(frames.front().contains("interval")) << "the first frame has no frame before it";
    auto worst = std::max_element(frames.begin(), frames.end(),
                                  [](const auto& a, const auto& b) { return a["work"] < b["work"]; });
    EXPECT_NEAR(s["work"]["worst"].get<double>(), (*worst)["work"].get<double>(), 0.001);
    EXPECT_DOUBLE_EQ(s["worstAt"].get<double>(), (*worst)["t"].get<double>());
    for (const char* figure : {"work", "interval"}) {
        SCOPED_TRACE(figure);
        EXPECT_GT(s[figure]["p50"].get<double>(), 0.0);
        EXPECT_LE(s[figure]["p50"], s[figure]["p99"]);
        EXPECT_LE(s[figure]["p99"], s[figure]["worst"]);
    }
    auto logs = run.LogTexts();
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const std::string& l) { return l.rfind("Frames: ", 0) == 0; }));
}

// Headless never loads the OpenGL stack, even where the environment asks SDL for the offscreen
// driver (which loads EGL and a software rasteriser of some 70 MB).
TEST(Launch, HeadlessRunsOnTheDummyVideoDriver)
{
    std::string data = hk::test::FreshFolder("dummyvideo");
    auto run = RunHookling({"--headless", "--seconds", "0.2", "--trace", "--data-dir", data});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    auto logs = run.LogTexts();
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const std::string& l) {
        return l == "Renderer: software on dummy video (headless)";
    }));
}

// A window's renderer: auto decides once and keeps the decision in the data folder, a later launch
// takes it from there (never loading OpenGL to ask again), and --renderer overrides it.
TEST(Launch, WindowRendererIsDecidedOnceAndRemembered)
{
    std::string data = hk::test::FreshFolder("renderer");
    auto rendererLine = [](const hk::test::GameRun& run) {
        for (const std::string& l : run.LogTexts())
            if (l.rfind("Renderer: ", 0) == 0) return l;
        return std::string();
    };
    auto first = RunHookling({"--seconds", "0.2", "--trace", "--data-dir", data});
    ASSERT_EQ(first.status, 0) << first.stderrText;
    std::ifstream kept(data + "/renderer");
    std::string word;
    if (!(kept >> word)) GTEST_SKIP() << "no accelerated renderer opens here: " << rendererLine(first);
    ASSERT_TRUE(word == "software" || word == "accelerated") << word;
    const bool software = word == "software";
    EXPECT_EQ(rendererLine(first).rfind("Renderer: software on ", 0) == 0, software) << rendererLine(first);

    auto second = RunHookling({"--seconds", "0.2", "--trace", "--data-dir", data});
    ASSERT_EQ(second.status, 0) << second.stderrText;
    EXPECT_NE(rendererLine(second).find("(remembered)"), std::string::npos) << rendererLine(second);
    EXPECT_EQ(rendererLine(second).rfind("Renderer: software on ", 0) == 0, software) << rendererLine(second);

    auto asked = RunHookling({"--seconds", "0.2", "--trace", "--data-dir", data, "--renderer", "software"});
    ASSERT_EQ(asked.status, 0) << asked.stderrText;
    EXPECT_EQ(rendererLine(asked).rfind("Renderer: software on ", 0), 0u) << rendererLine(asked);
    EXPECT_NE(rendererLine(asked).find("(asked for)"), std::string::npos);
}
