// Play without a mouse: the arrows or a gamepad's stick move the aim cursor, space or the pad's A
// holds the hook; a pad plugged in while the game runs drives the menus too.
#include "app/Verify.h"
#include "support/RunGame.h"

#include <gtest/gtest.h>

using nlohmann::json;

TEST(KeyboardPlay, ArrowsAimAndSpaceHoldsTheHookToWinALevel)
{
    // Level2: one swing from the beam above the left cliff onto the right one.
    const int level = hk::LevelOfScene(hk::PlayOrder(), 2);
    ASSERT_GT(level, 0);
    std::string data = hk::test::FreshFolder("keyboard-play");
    // The arrows during play must not reach the interface: before the cursor took them, "up" and
    // "right" selected the pause button and space pressed it.
    std::string script = hk::test::WriteFile(data, "keys.input",
        "1.05 keydown right\n1.68 keyup right\n1.70 keydown up\n2.06 keyup up\n"
        "2.10 keydown space\n3.65 keyup space\n");
    auto run = hk::test::RunHookling({"--headless", "--trace", "--data-dir", data, "--open-level", std::to_string(level),
                                      "--seconds", "8", "--input", script});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    std::vector<json> presses;
    for (const json& p : run.OfKind("pointer"))
        if (p["op"] == "down") presses.push_back(p);
    ASSERT_EQ(presses.size(), 1u);
    // The cursor starts 3 units above the character (-8, -2.55) and moved right and up.
    EXPECT_NEAR(presses[0]["pos"][0].get<double>(), -1.9, 0.4);
    EXPECT_NEAR(presses[0]["pos"][1].get<double>(), 3.0, 0.4);
    bool passed = false;
    for (const json& e : run.OfKind("event")) passed |= e["name"] == "LevelPassed";
    EXPECT_TRUE(passed);
    for (const json& v : run.OfKind("view")) EXPECT_FALSE(v["name"] == "PauseMenu" && v["op"] == "show") << v.dump();
}

TEST(KeyboardPlay, APlayersOwnGamepadMappingsAreReadFromTheDataFolder)
{
    std::string data = hk::test::FreshFolder("pad-mappings");
    hk::test::WriteFile(data, "gamecontrollerdb.txt",
        "# one pad, in SDL's game controller database format (a made-up id: a known one would only be replaced)\n"
        "03000000ffff0000abcd000001000000,Test Pad,a:b0,b:b1,x:b2,y:b3,back:b6,start:b7,leftshoulder:b4,"
        "rightshoulder:b5,dpup:h0.1,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,leftx:a0,lefty:a1,rightx:a3,righty:a4,"
        "lefttrigger:a2,righttrigger:a5,platform:Linux,\n");
    auto run = hk::test::RunHookling({"--headless", "--trace", "--data-dir", data, "--seconds", "0.2"});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    bool read = false;
    for (const std::string& line : run.LogTexts()) read |= line.rfind("Gamepad mappings: 1 from ", 0) == 0;
    EXPECT_TRUE(read) << run.stderrText;
}

TEST(GamepadPlay, APadPluggedInWhileRunningWinsALevelAndDrivesThePauseMenu)
{
    const int level = hk::LevelOfScene(hk::PlayOrder(), 2);
    ASSERT_GT(level, 0);
    std::string data = hk::test::FreshFolder("pad-play");
    // The same aim as the keyboard's (a full tilt moves like an arrow), then after the pass: B
    // pauses, the pad's down moves to Main menu (the first press picks Continue), A chooses it.
    std::string script = hk::test::WriteFile(data, "pad.input",
        "0.5 pad attach\n"
        "1.05 pad axis leftx 1\n1.68 pad axis leftx 0\n1.70 pad axis lefty -1\n2.06 pad axis lefty 0\n"
        "2.10 pad button a 1\n3.65 pad button a 0\n"
        "7.0 pad button b 1\n7.1 pad button b 0\n"
        "7.5 pad button dpdown 1\n7.6 pad button dpdown 0\n7.8 pad button dpdown 1\n7.9 pad button dpdown 0\n"
        "8.1 pad button dpdown 1\n8.2 pad button dpdown 0\n8.4 pad button a 1\n8.5 pad button a 0\n"
        "9.0 pad detach\n");
    auto run = hk::test::RunHookling({"--headless", "--trace", "--data-dir", data, "--open-level", std::to_string(level),
                                      "--seconds", "9.5", "--input", script});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    bool connected = false, disconnected = false, passed = false, mainMenu = false;
    for (const std::string& line : run.LogTexts()) {
        connected |= line.rfind("Gamepad connected", 0) == 0;
        disconnected |= line.rfind("Gamepad disconnected", 0) == 0;
    }
    for (const json& e : run.OfKind("event")) passed |= e["name"] == "LevelPassed";
    for (const json& v : run.OfKind("view")) mainMenu |= v["name"] == "MainMenu" && v["op"] == "show";
    EXPECT_TRUE(connected);
    EXPECT_TRUE(passed) << "won with the pad alone";
    EXPECT_TRUE(mainMenu) << "the pause menu answered the pad";
    EXPECT_TRUE(disconnected);
}
