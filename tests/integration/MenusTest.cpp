// The menus as a player meets them: scripted taps and keys through the main menu, settings and
// quit menus of the shipped game, read through the trace.
#include "app/Verify.h"
#include "support/RunGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using hk::test::GameRun;
using hk::test::RunHookling;
using nlohmann::json;

namespace {

std::vector<std::string> Names(const GameRun& run, const std::string& kind, const std::string& field = "name")
{
    std::vector<std::string> out;
    for (const auto& l : run.OfKind(kind)) out.push_back(l[field].get<std::string>());
    return out;
}

int Count(const std::vector<std::string>& list, const std::string& value)
{
    return static_cast<int>(std::count(list.begin(), list.end(), value));
}

double TimeOf(const GameRun& run, const std::string& kind, const std::string& field, const std::string& value, int nth = 1)
{
    for (const auto& l : run.OfKind(kind)) {
        if (l[field] == value && --nth == 0) return l["t"];
    }
    return -1.0;
}

std::vector<json> Prefs(const GameRun& run, const std::string& key)
{
    std::vector<json> out;
    for (const auto& l : run.OfKind("prefs")) {
        if (l["key"] == key) out.push_back(l["value"]);
    }
    return out;
}

bool Logged(const GameRun& run, const std::string& text)
{
    for (const auto& t : run.LogTexts()) {
        if (t.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Tap(double t, const char* at) { return std::to_string(t) + " down 0 " + at + "\n" + std::to_string(t + 0.05) + " up 0\n"; }

// Screen points at the default 1280x720 window.
constexpr const char* PauseMainMenu = "640 466";
constexpr const char* MainSettings = "480 602";
constexpr const char* SettingsMusic = "640 184";
constexpr const char* SettingsFilter = "640 316";
constexpr const char* SettingsLanguage = "640 382";
constexpr const char* SettingsPrivacy = "782 457";
constexpr const char* SettingsDeveloper = "640 612";

// Pause at 1.5 s, main menu at 2.0 s, settings at 3.0 s (open from about 3.2 s).
std::string ToSettings() { return "1.5 key escape\n" + Tap(2.0, PauseMainMenu) + Tap(3.0, MainSettings); }

} // namespace

TEST(Menus, TheFilterIsOnAtAFreshLaunchAndItsSwitchSurvivesARestart)
{
    std::string data = hk::test::FreshFolder("menus-filter");
    std::string script = hk::test::WriteFile(data, "filter.input", ToSettings() + Tap(3.6, SettingsFilter) + "4.2 key escape\n");
    // A fast device whatever machine runs the test.
    std::string device = hk::test::WriteFile(data, "fast.json", R"({"memoryMB": 8192, "graphicsDevice": "Mali-G78"})");
    auto run = RunHookling({"--headless", "--trace", "--seconds", "5", "--data-dir", data, "--open-level", "3", "--input", script,
                            "--device", device});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    EXPECT_TRUE(Logged(run, "Screen filter: on"));
    EXPECT_EQ(Prefs(run, "CameraEffectEnabled"), std::vector<json>{false});
    EXPECT_TRUE(Logged(run, "Screen filter: off"));
    auto events = Names(run, "event");
    EXPECT_EQ(Count(events, "SettingsButton"), 1);
    EXPECT_EQ(Count(events, "BackButton"), 1); // the back key in the settings menu
    EXPECT_GE(TimeOf(run, "event", "name", "BackButton") - 4.2, 0.4 - 0.02);

    auto again = RunHookling({"--headless", "--trace", "--seconds", "0.5", "--data-dir", data, "--device", device});
    ASSERT_EQ(again.status, 0) << again.stderrText;
    EXPECT_TRUE(Logged(again, "Screen filter: off"));
    EXPECT_FALSE(Logged(again, "Screen filter: on"));
}

TEST(Menus, ASlowDeviceHasTheFilterForcedOffAndItsSwitchRefused)
{
    std::string data = hk::test::FreshFolder("menus-slow");
    std::string device = hk::test::WriteFile(data, "slow.json", R"({"memoryMB": 1024, "graphicsDevice": "Mali-400"})");
    std::string script = hk::test::WriteFile(data, "slow.input", ToSettings() + Tap(3.6, SettingsFilter) + Tap(4.0, SettingsFilter));
    auto run = RunHookling({"--headless", "--trace", "--seconds", "4.5", "--data-dir", data, "--open-level", "3",
                            "--device", device, "--input", script});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    EXPECT_EQ(Prefs(run, "CameraEffectEnabled"), std::vector<json>{false}); // forced off at start, never on
    EXPECT_FALSE(Logged(run, "Screen filter: on"));
    auto sounds = Names(run, "sound");
    EXPECT_EQ(Count(sounds, "ButtonCancel"), 2);
}

TEST(Menus, SettingsSwitchMusicCycleTheLanguageOpenLinksLaterAndCountDeveloperTaps)
{
    std::string data = hk::test::FreshFolder("menus-settings");
    std::string taps;
    for (int i = 0; i < 7; ++i) taps += Tap(5.0 + 0.1 * i, SettingsDeveloper);
    std::string script = hk::test::WriteFile(data, "settings.input", ToSettings() + Tap(3.6, SettingsMusic) + Tap(3.8, SettingsMusic) +
                                                                         Tap(4.0, SettingsLanguage) + Tap(4.3, SettingsPrivacy) + taps);
    auto run = RunHookling({"--headless", "--trace", "--seconds", "6", "--data-dir", data, "--open-level", "3", "--input", script});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    EXPECT_EQ(Prefs(run, "MusicEnabled"), (std::vector<json>{false, true}));
    EXPECT_TRUE(Logged(run, "Links: would open https://"));
    for (const auto& l : run.OfKind("log")) {
        if (l["text"].get<std::string>().find("Links: would open") != std::string::npos) {
            EXPECT_GE(l["t"].get<double>(), 4.3 + 0.4 - 0.02);
        }
    }
    // The seventh tap reaches developer mode, which waits for remote settings this run never fetches.
    EXPECT_TRUE(Logged(run, "Developer Mode Status: waiting for the remote settings"));

    // English is first in the list: one tap on the language button chose the second, remembered.
    auto again = RunHookling({"--headless", "--trace", "--seconds", "0.2", "--data-dir", data});
    ASSERT_EQ(again.status, 0) << again.stderrText;
    std::string language = ReadText(data + "/language");
    EXPECT_NE(language.find("es"), std::string::npos) << language;
}

namespace {

// At 1280x720 the strip holds five cards; the current level sits in the middle one.
constexpr const char* CardLeftOfCurrent = "440 360";
constexpr const char* CardRightOfCurrent = "840 360";

} // namespace

TEST(Menus, TheStripHasACardPerLevelALockedOneOnlyCancelsAndADoublePressStartsOnce)
{
    std::string data = hk::test::FreshFolder("menus-strip");
    // The menu stays open a while first: its pictures are made a few a frame within a time budget,
    // and under the sanitizers two seconds did not make all of them.
    std::string script = hk::test::WriteFile(data, "strip.input", "1.5 key escape\n" + Tap(2.0, PauseMainMenu) + Tap(8.0, CardRightOfCurrent) +
                                                                      Tap(8.3, CardLeftOfCurrent) + Tap(8.36, CardLeftOfCurrent));
    auto run = RunHookling({"--headless", "--trace", "--seconds", "9.5", "--data-dir", data, "--open-level", "5", "--input", script});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    auto events = Names(run, "event");
    EXPECT_EQ(Count(events, "LevelButton"), 1);
    EXPECT_NEAR(TimeOf(run, "event", "name", "LevelButton") - 8.3, 0.2 + 0.05, 0.04); // the click animation after the release
    auto sounds = Names(run, "sound");
    EXPECT_EQ(Count(sounds, "ButtonCancel"), 1);
    // Level 4 (left of the current 5) was chosen.
    EXPECT_EQ(run.OfKind("level").back()["current"], 4);

    // One picture per level of the play order, drawn while the menu was shown.
    const std::vector<int> order = hk::PlayOrder();
    ASSERT_FALSE(order.empty());
    int pictures = 0;
    for (const auto& f : std::filesystem::directory_iterator(data + "/level-pictures")) pictures += f.path().extension() == ".pic";
    EXPECT_EQ(pictures, static_cast<int>(order.size()));
    EXPECT_TRUE(Logged(run, "Level pictures: 0 read"));
}

TEST(Menus, BackKeysSkipDelayAndTheRoundPauseButton)
{
    std::string data = hk::test::FreshFolder("menus-back");
    // The corner of the pause button's square lies outside its circle: a touch there is the level's.
    std::string script = hk::test::WriteFile(
        data, "back.input",
        Tap(1.5, "1220 60") + Tap(2.0, "1184 96") + Tap(2.6, "544 556") + // skip from the pause menu (left of Watch)
            "4.0 key escape\n" + Tap(4.5, PauseMainMenu) + "5.5 key escape\n" + "6.2 key escape\n");
    auto run = RunHookling({"--headless", "--trace", "--seconds", "7", "--data-dir", data, "--open-level", "3", "--input", script});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    auto events = Names(run, "event");
    EXPECT_EQ(Count(events, "PauseButton"), 2); // the round button, then the back key
    EXPECT_NEAR(TimeOf(run, "event", "name", "PauseButton") - 2.05, 0.2, 0.03);
    const double skip = TimeOf(run, "event", "name", "SkipButton");
    EXPECT_NEAR(skip - 2.65, 0.4, 0.03); // the press animation, then the hide
    // The touch on the square's corner went to the level: a pointer went down before the pause.
    bool pointerBeforePause = false;
    for (const auto& l : run.OfKind("pointer")) pointerBeforePause |= l["op"] == "down" && l["t"].get<double>() < 2.0;
    EXPECT_TRUE(pointerBeforePause);
    // The back key on the main menu asks to quit; on the quit menu it goes back.
    EXPECT_EQ(Count(events, "QuitButton"), 1);
    EXPECT_EQ(Count(events, "BackButton"), 1);
    EXPECT_EQ(Names(run, "flow", "state").back(), "MainMenuReady");
}

TEST(Menus, KeysAloneReachTheMainMenuSettingsAndTheirSwitches)
{
    std::string data = hk::test::FreshFolder("menus-keys");
    std::string script = hk::test::WriteFile(data, "keys.input",
                                             "1.5 key escape\n2.0 key down\n2.1 key down\n2.2 key down\n2.3 key enter\n" // Main menu
                                             "3.2 key right\n3.3 key left\n"  // along the strip and back to the current card
                                             "3.5 key down\n3.6 key enter\n"  // down to Settings
                                             "4.2 key down\n4.3 key enter\n"  // the first switch: music
                                             "4.6 key escape\n");
    auto run = RunHookling({"--headless", "--trace", "--seconds", "5.4", "--data-dir", data, "--open-level", "8", "--input", script});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    auto events = Names(run, "event");
    EXPECT_EQ(Count(events, "MenuButton"), 1);
    EXPECT_EQ(Count(events, "SettingsButton"), 1);
    EXPECT_EQ(Count(events, "BackButton"), 1);
    EXPECT_EQ(Prefs(run, "MusicEnabled"), std::vector<json>{false});
    EXPECT_EQ(Count(Names(run, "sound"), "ScrollTick"), 0); // keys moved the focus, not the strip
}
