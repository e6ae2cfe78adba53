// A still window stops drawing, looks for change now and then, and draws at once when something
// comes in; the screen filter holds its noise so that a still frame comes out exactly the same.
#include "engine/render/IdleFrames.h"
#include "engine/render/ScreenFilterPass.h"
#include "engine/render/SoftwareTarget.h"

#include "engine/render/RenderFixture.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

constexpr double Frame = 1.0 / 60.0;

// Feeds `frames` frames of one picture from `start`; returns how many were drawn.
int RunFrames(IdleFrames& idle, double& now, int frames, uint64_t picture, bool nudged = false)
{
    int drawn = 0;
    for (int i = 0; i < frames; ++i, now += Frame) {
        if (!idle.ShouldDraw(now, nudged)) continue;
        idle.Drawn(now, picture);
        ++drawn;
    }
    return drawn;
}

TEST(IdleFrames, StillPicturesStopDrawingAndChangesOrInputBringItBack)
{
    IdleFrames idle;
    double now = 0.0;
    EXPECT_EQ(RunFrames(idle, now, IdleFrames::StillFramesToIdle + 1, 7), IdleFrames::StillFramesToIdle + 1)
        << "every frame is drawn until the picture has stood still long enough";
    EXPECT_TRUE(idle.Idle());
    const int looks = RunFrames(idle, now, 120, 7);
    EXPECT_GE(looks, 3) << "two seconds of a still picture: a look every half second";
    EXPECT_LE(looks, 4);
    EXPECT_EQ(RunFrames(idle, now, 5, 7, true), 5) << "input draws every frame it comes in";
    EXPECT_TRUE(idle.Idle()) << "input that changed nothing leaves the window idle";
    now += IdleFrames::SecondsBetweenLooks;
    EXPECT_EQ(RunFrames(idle, now, 1, 8), 1);
    EXPECT_FALSE(idle.Idle()) << "a look that finds a new picture draws every frame again";
    EXPECT_EQ(RunFrames(idle, now, 10, 8), 10);
}

TEST(IdleFrames, AnUnknownPictureNeverCountsAsStill)
{
    IdleFrames idle;
    double now = 0.0;
    EXPECT_EQ(RunFrames(idle, now, 200, 0), 200);
    EXPECT_FALSE(idle.Idle());
    EXPECT_FALSE(idle.Drawn(now, 0));
}

class FilterNoise : public test::RenderFixture {};

// Each frame's grain differs; held, the same world comes out pixel for pixel as the frame before.
TEST_F(FilterNoise, HeldNoiseGivesTheSameFrameAndMovingNoiseAnother)
{
    ScreenFilterSettings settings;
    settings.noise = 0.2f;
    settings.staticBand = 0.3f;
    ScreenFilterPass pass;
    auto frame = [&](double time, bool hold) {
        const bool began = pass.Begin(renderer, 320, 240);
        SDL_SetRenderDrawColor(renderer, 90, 120, 150, 255);
        SDL_RenderClear(renderer);
        if (began) pass.End(renderer, settings, time, hold);
        return ReadPixels(320, 240);
    };
    const std::vector<uint32_t> first = frame(1.0, false);
    EXPECT_EQ(frame(1.5, true), first);
    EXPECT_NE(frame(1.5, false), first);
    pass.Release();
}

TEST_F(FilterNoise, PictureSignatureFollowsThePixels)
{
    ASSERT_NE(SoftwareTarget(renderer), nullptr);
    auto fill = [&](Uint8 red) {
        SDL_SetRenderDrawColor(renderer, red, 20, 30, 255);
        SDL_RenderClear(renderer);
        return PictureSignature(renderer);
    };
    const uint64_t dark = fill(10);
    EXPECT_NE(dark, 0u);
    EXPECT_EQ(fill(10), dark);
    EXPECT_NE(fill(11), dark);
    SDL_SetRenderDrawColor(renderer, 10, 20, 30, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 10, 20, 31, 255);
    SDL_RenderDrawPoint(renderer, 319, 239);
    EXPECT_NE(PictureSignature(renderer), dark) << "one pixel in the last corner";
}

} // namespace
} // namespace hk
