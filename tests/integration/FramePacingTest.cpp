// A windowed game holds the frame-rate target: on a display whose refresh rate the target does not
// match, vsync is off and the loop sleeps out each frame itself.
#include "support/RunGame.h"

#include <gtest/gtest.h>

using hk::test::FreshFolder;
using hk::test::RunHookling;
using hk::test::WriteFile;

TEST(FramePacing, AWindowedRunOnA120HzDisplayPacesItselfAtSixtyFramesASecond)
{
    const std::string folder = FreshFolder("frame-pacing");
    const std::string device = WriteFile(folder, "device.json", R"({"refreshRate": 120})");
    // No --headless: a window on SDL's offscreen driver, with real frame times and pacing.
    const auto run = RunHookling({"--open-level", "3", "--data-dir", folder + "/data", "--device", device, "--seconds", "2",
                                  "--window", "320x200", "--stats", "--trace"},
                                 {"SDL_VIDEODRIVER=offscreen"});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    bool pacedByTheGame = false;
    for (const auto& text : run.LogTexts()) pacedByTheGame |= text.find("target 60 (paced by the game)") != std::string::npos;
    EXPECT_TRUE(pacedByTheGame);
    // Unpaced, a 320x200 window draws hundreds of frames in two seconds; paced, at most 60 a
    // second (a slow machine may draw fewer, which this does not judge).
    const size_t frames = run.OfKind("frame").size();
    EXPECT_GT(frames, 0u);
    EXPECT_LE(frames, 2u * 60u + 3u);
}
