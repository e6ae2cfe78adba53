// The passage between levels, seen in screenshots: a passed level fades to dark at the end of its
// wait and the next one fades in, with the flow's timing untouched.
#include "support/RunGame.h"

#include <SDL_image.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using hk::test::GameRun;
using hk::test::RunHookling;

std::string Level1Solution()
{
    std::ifstream in(std::filesystem::path(HOOKLING_SOURCE_CONTENT) / "solutions" / "Level1.input");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

double FirstTime(const GameRun& run, const char* kind, const char* field, const char* value, int nth = 1)
{
    for (const auto& l : run.OfKind(kind)) {
        if (l.value(field, "") == value && --nth == 0) return l["t"].get<double>();
    }
    return -1.0;
}

// Mean brightness of a PNG, 0 (black) to 1 (white).
double Brightness(const std::string& png)
{
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return -1.0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    double sum = 0.0;
    const auto* p = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            const uint8_t* px = p + y * s->pitch + x * 4;
            sum += (px[0] + px[1] + px[2]) / (3.0 * 255.0);
        }
    }
    double mean = sum / (double(s->w) * s->h);
    SDL_FreeSurface(s);
    return mean;
}

} // namespace

TEST(Transitions, APassedLevelFadesOutAtTheEndOfItsWaitAndTheNextFadesIn)
{
    std::string data = hk::test::FreshFolder("fade-times");
    std::string script = hk::test::WriteFile(data, "solution.input", Level1Solution());
    GameRun timing = RunHookling({"--headless", "--trace", "--seconds", "12", "--data-dir", data, "--input", script});
    ASSERT_EQ(timing.status, 0) << timing.stderrText;
    double passed = FirstTime(timing, "flow", "state", "PassLevel");
    double next = FirstTime(timing, "flow", "state", "PlayLevel", 2);
    ASSERT_GT(passed, 0.0);
    ASSERT_GT(next, passed);
    // The effects change no step of the flow: the pass wait is still 1.5 s.
    EXPECT_NEAR(FirstTime(timing, "flow", "state", "ExitLevel") - passed, 1.5, 0.02);

    data = hk::test::FreshFolder("fade-shots");
    script = hk::test::WriteFile(data, "solution.input", Level1Solution());
    const std::string during = (std::filesystem::path(data) / "during.png").string();
    const std::string dark = (std::filesystem::path(data) / "dark.png").string();
    const std::string after = (std::filesystem::path(data) / "after.png").string();
    auto at = [](const std::string& file, double t) { return file + "@" + std::to_string(t); };
    GameRun shots = RunHookling({"--headless", "--trace", "--seconds", std::to_string(next + 1.0), "--data-dir", data,
                                 "--input", script, "--screenshot", at(during, passed + 0.6), "--screenshot",
                                 at(dark, passed + 1.47), "--screenshot", at(after, next + 0.6)});
    ASSERT_EQ(shots.status, 0) << shots.stderrText;
    EXPECT_NEAR(FirstTime(shots, "flow", "state", "PassLevel"), passed, 1e-9); // same run, same times
    double bright = Brightness(during);
    ASSERT_GT(bright, 0.2);
    EXPECT_LT(Brightness(dark), bright * 0.35);
    EXPECT_GT(Brightness(after), bright * 0.7);
}
