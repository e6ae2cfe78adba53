// Developer mode in the real game, headless: the hidden settings button switches it only once
// remote settings (a file or a loopback server) are fetched and allow it; a stored mode survives a
// launch without any fetch.
#include "support/LoopbackHttpServer.h"
#include "support/RunGame.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using hk::test::GameRun;
using hk::test::RunHookling;
using nlohmann::json;

namespace {

bool Logged(const GameRun& run, const std::string& text)
{
    for (const auto& t : run.LogTexts()) {
        if (t == text) return true;
    }
    return false;
}

std::vector<json> DeveloperModeWrites(const GameRun& run)
{
    std::vector<json> out;
    for (const auto& l : run.OfKind("prefs")) {
        if (l["key"] == "DeveloperMode") out.push_back(l["value"]);
    }
    return out;
}

std::string Tap(double t, const char* at) { return std::to_string(t) + " down 0 " + at + "\n" + std::to_string(t + 0.05) + " up 0\n"; }

// Screen points at the default 1280x720 window.
constexpr const char* PauseMainMenu = "640 466";
constexpr const char* MainSettings = "480 602";
constexpr const char* SettingsDeveloper = "640 612";
constexpr int DeveloperTaps = 7;
// The console's trigger, a point on its open panel and one on the level beside the panel.
constexpr const char* ConsoleTrigger = "40 680";
constexpr const char* InsideConsole = "400 300";
constexpr const char* BesideConsole = "1000 300";
constexpr const char* OptionsTab = "87 52";
constexpr const char* ShowDebugButtons = "30 339";
constexpr const char* ShowLevelTouch = "30 365";
constexpr const char* PassButton = "1188 188";

// The remote settings are in a few seconds after launch; the settings menu opens at 8.2 s and the
// developer button is tapped the tap count from `from` on, `rounds` times over.
std::string TapsToSwitch(double from, int rounds)
{
    std::string script = "6.5 key escape\n" + Tap(7.0, PauseMainMenu) + Tap(8.0, MainSettings);
    for (int r = 0; r < rounds; ++r) {
        for (int i = 0; i < DeveloperTaps; ++i) script += Tap(from + 1.0 * r + 0.1 * i, SettingsDeveloper);
    }
    return script;
}

const std::string Allowing = R"({"DeveloperMinorVersion": "0.1."})";

} // namespace

TEST(DeveloperModeGame, HiddenButtonSwitchesOnlyWhenTheFetchedSettingsAllowIt)
{
    struct Case {
        const char* name;
        std::string config;     // empty: no remote settings at all
        std::vector<json> writes;
        const char* line;
    };
    const std::vector<Case> cases{
        {"allowed", Allowing, {true, false}, "Developer Mode Status: Off"},
        {"another version", R"({"DeveloperMinorVersion": "0.9."})", {}, "Developer Mode Status: not allowed by the remote settings"},
        {"no key", R"({"RateAppAfterLevel": 12})", {}, "Developer Mode Status: not allowed by the remote settings"},
        {"never fetched", "", {}, "Developer Mode Status: waiting for the remote settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string data = hk::test::FreshFolder("devmode-switch");
        std::string script = hk::test::WriteFile(data, "taps.input", TapsToSwitch(9.0, 2));
        std::vector<std::string> args{"--headless", "--trace", "--seconds", "11.5", "--data-dir", data, "--open-level", "3", "--input", script};
        if (!c.config.empty()) {
            args.push_back("--remote-config");
            args.push_back(hk::test::WriteFile(data, "rc.json", c.config));
        }
        GameRun run = RunHookling(args);
        ASSERT_EQ(run.status, 0) << run.stderrText;
        EXPECT_EQ(DeveloperModeWrites(run), c.writes);
        EXPECT_TRUE(Logged(run, c.line));
    }
}

TEST(DeveloperModeGame, TapsBeforeTheFetchChangeNothingAndALoopbackServerAllows)
{
    hk::test::LoopbackHttpServer server([](const hk::test::HttpExchange&) { return hk::test::HttpReply{200, Allowing}; });
    std::string data = hk::test::FreshFolder("devmode-loopback");
    std::string device = hk::test::WriteFile(data, "device.json", R"({"network": true})");
    // Offline until 5 s: the first round comes before any fetch, the second once fetched.
    std::string script = "0 net 0\n5 net 1\n1.5 key escape\n" + Tap(2.0, PauseMainMenu) + Tap(3.0, MainSettings);
    for (int i = 0; i < DeveloperTaps; ++i) script += Tap(3.6 + 0.1 * i, SettingsDeveloper);
    for (int i = 0; i < DeveloperTaps; ++i) script += Tap(12.0 + 0.1 * i, SettingsDeveloper);
    GameRun run = RunHookling({"--headless", "--trace", "--seconds", "13.5", "--data-dir", data, "--open-level", "3", "--device", device,
                               "--remote-config", server.Url("/settings.json"), "--input",
                               hk::test::WriteFile(data, "taps.input", script)});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    EXPECT_TRUE(Logged(run, "Developer Mode Status: waiting for the remote settings"));
    EXPECT_EQ(DeveloperModeWrites(run), (std::vector<json>{true}));

    // Stored on, and no fetch in the next launch: the mode stays on and the console opens from its
    // trigger (bottom left). A tap on the open console reaches neither the level nor the hook; the
    // same tap beside it fires the hook.
    std::string console = Tap(2.0, ConsoleTrigger) + Tap(3.0, InsideConsole) + Tap(4.5, BesideConsole);
    GameRun again = RunHookling({"--headless", "--trace", "--seconds", "5", "--data-dir", data, "--open-level", "3", "--input",
                                 hk::test::WriteFile(data, "console.input", console)});
    ASSERT_EQ(again.status, 0) << again.stderrText;
    EXPECT_TRUE(DeveloperModeWrites(again).empty());
    double opened = -1;
    for (const auto& l : again.OfKind("log")) {
        if (l["text"] == "Console: opened") opened = l["t"];
    }
    EXPECT_NEAR(opened, 2.05, 0.02);
    std::vector<double> downs, flights;
    for (const auto& p : again.OfKind("pointer")) {
        if (p["op"] == "down") downs.push_back(p["t"]);
    }
    for (const auto& h : again.OfKind("hook")) {
        if (h["state"] == "ForwardFlight") flights.push_back(h["t"]);
    }
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_NEAR(downs[0], 4.5, 0.02);
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_NEAR(flights[0], 4.5, 0.02);
    // Through the console's Options tab: Show Level Touch and Show Debug Buttons are stored; with the
    // console closed again, the PASS button under the pause button passes the level.
    std::string options = Tap(2.0, ConsoleTrigger) + Tap(2.5, OptionsTab) + Tap(3.0, ShowLevelTouch) +
                          Tap(3.5, ShowDebugButtons) + Tap(4.0, ConsoleTrigger) + Tap(5.0, PassButton);
    GameRun tested = RunHookling({"--headless", "--trace", "--seconds", "5.5", "--data-dir", data, "--open-level", "3",
                                  "--input", hk::test::WriteFile(data, "options.input", options)});
    ASSERT_EQ(tested.status, 0) << tested.stderrText;
    std::vector<std::string> stored, events;
    for (const auto& l : tested.OfKind("prefs")) {
        std::string key = l["key"];
        if (key == "ShowLevelTouchOption" || key == "DebugButtonsOption" || key == "OpenLevel") stored.push_back(key + "=" + l["value"].dump());
    }
    for (const auto& l : tested.OfKind("event")) events.push_back(l["name"]);
    // Level 3 passed: the next one opens.
    EXPECT_EQ(stored, (std::vector<std::string>{"OpenLevel=3", "ShowLevelTouchOption=true", "DebugButtonsOption=true", "OpenLevel=4"}));
    EXPECT_EQ(std::count(events.begin(), events.end(), "LevelPassed"), 1);
    EXPECT_TRUE(tested.OfKind("pointer").size() <= 2u); // the level's own releases only: no press

    // A fetch that no longer allows it turns it off for good.
    GameRun disallowed = RunHookling({"--headless", "--trace", "--seconds", "8", "--data-dir", data, "--remote-config",
                                      hk::test::WriteFile(data, "rc.json", "{}")});
    ASSERT_EQ(disallowed.status, 0) << disallowed.stderrText;
    EXPECT_EQ(DeveloperModeWrites(disallowed), (std::vector<json>{false}));
}
