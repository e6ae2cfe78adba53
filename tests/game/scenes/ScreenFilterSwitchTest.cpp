// The screen filter switched on and off over the Sandbox, rendered for real (offscreen, software).
// With HOOKLING_SCREENSHOT_DIR set, the two pictures are also written there as PNGs.
#include "engine/physics/PhysicsFixture.h"
#include "engine/render/RenderFixture.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenFilter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cmath>

namespace {

constexpr int Width = 960;
constexpr int Height = 640;

class ScreenFilterSwitch : public hk::test::RenderFixture {
protected:
    void SetUp() override { OpenWindow(Width, Height); }

    std::vector<uint32_t> Frame(hk::test::PhysicsWorld& t)
    {
        t.world.Frame(1.0 / 60.0);
        return ReadPixels(Width, Height);
    }
    void Save(const char* name)
    {
        const char* dir = std::getenv("HOOKLING_SCREENSHOT_DIR");
        if (!dir) return;
        std::string error;
        EXPECT_TRUE(hk::Platform::SaveScreenshot(std::string(dir) + "/" + name, error)) << error;
    }
    // Mean brightness (0..255) of a block.
    static double Mean(const std::vector<uint32_t>& px, int x0, int y0, int w, int h)
    {
        double sum = 0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                uint32_t p = px[static_cast<size_t>(y) * Width + static_cast<size_t>(x)];
                sum += (Red(p) + Green(p) + Blue(p)) / 3.0;
            }
        }
        return sum / (w * h);
    }
    // How much neighbouring rows of a block differ: scanlines make it jump.
    static double RowRipple(const std::vector<uint32_t>& px, int x0, int y0, int w, int h)
    {
        double ripple = 0;
        for (int y = y0; y + 1 < y0 + h; ++y) ripple += std::fabs(Mean(px, x0, y + 1, w, 1) - Mean(px, x0, y, w, 1));
        return ripple / (h - 1);
    }
};

} // namespace

TEST_F(ScreenFilterSwitch, SwitchingTheFilterOnChangesThePictureAndOffRestoresIt)
{
    hk::test::PhysicsWorld t;
    hk::RenderSystem render;
    t.world.AddSystem(&render);
    hk::Scene* s = t.world.LoadSceneNow("Sandbox");
    ASSERT_TRUE(s);
    auto* filter = s->Find("MainCamera")->GetComponent<hk::ScreenFilter>();
    ASSERT_TRUE(filter);
    ASSERT_FALSE(filter->IsActiveAndEnabled()); // the Sandbox starts with it off
    t.Run(2.0);
    hk::Time::timeScale = 0.0f; // the scene holds still from here: only the switch changes

    std::vector<uint32_t> off = Frame(t);
    EXPECT_FALSE(render.LastFrame().filtered);
    Save("Sandbox-960x640-filter-off.png");
    filter->SetEnabled(true);
    std::vector<uint32_t> on = Frame(t);
    EXPECT_TRUE(render.LastFrame().filtered);
    Save("Sandbox-960x640-filter-on.png");
    filter->SetEnabled(false);
    std::vector<uint32_t> offAgain = Frame(t);
    t.world.RemoveSystem(&render);
    render.ReleaseResources();

    EXPECT_TRUE(off == offAgain) << "switching the filter off gives the plain picture back";
    // Vignette and the tube's edge darken the corners; the middle keeps its brightness.
    EXPECT_LT(Mean(on, 0, 0, 24, 24), 0.7 * Mean(off, 0, 0, 24, 24));
    EXPECT_LT(Mean(on, Width - 24, Height - 24, 24, 24), 0.7 * Mean(off, Width - 24, Height - 24, 24, 24));
    EXPECT_NEAR(Mean(on, 380, 200, 200, 100), Mean(off, 380, 200, 200, 100), 0.15 * Mean(off, 380, 200, 200, 100));
    // Scanlines over the smooth sky.
    EXPECT_GT(RowRipple(on, 300, 150, 300, 120), 3.0 * RowRipple(off, 300, 150, 300, 120) + 1.0);
}
