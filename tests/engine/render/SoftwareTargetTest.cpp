// The software renderer's own pixels, drawn straight into, against SDL's path through a texture:
// the same frame must come out either way.
#include "engine/render/RenderFixture.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RasteriseAhead.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

class SoftwareTargetTest : public hk::test::RenderFixture {
protected:
    // Two cameras side by side over a field of shapes and a line, several of them straddling the
    // line between the two viewports, where each camera's clip must cut them.
    void BuildScene(hk::Scene& s)
    {
        for (int i = 0; i < 2; ++i) {
            auto& camObject = s.CreateObject("Camera" + std::to_string(i));
            if (i == 0) camObject.tag = "MainCamera";
            camObject.transform.localPosition = {i == 0 ? 0.0f : 0.7f, 0.0f};
            auto* cam = camObject.AddComponent<hk::Camera>();
            cam->orthographicSize = 2.0f;
            cam->rect = {i * 0.5f, 0.0f, 0.5f, 1.0f};
            cam->backgroundColor = hk::Color::Hex(i == 0 ? 0x2050a0 : 0x306030);
        }
        const hk::ShapeKind kinds[] = {hk::ShapeKind::Circle, hk::ShapeKind::RoundedBox, hk::ShapeKind::Star, hk::ShapeKind::Candy};
        for (int i = 0; i < 12; ++i) {
            auto& o = s.CreateObject("Shape" + std::to_string(i));
            o.transform.localPosition = {-1.4f + 0.3f * static_cast<float>(i), -1.2f + 0.2f * static_cast<float>(i % 5)};
            o.transform.localRotation = 17.0f * static_cast<float>(i);
            auto* sr = o.AddComponent<hk::SpriteRenderer>();
            sr->shape = kinds[i % 4];
            sr->size = {0.6f, 0.5f};
            sr->cornerRadius = 0.1f;
            sr->fill = hk::Color::Hex(0xe0a030 + 0x000811 * static_cast<uint32_t>(i));
            sr->outline = hk::Color::Hex(0x202020);
            sr->outlineWidth = 0.04f;
            sr->accent = hk::Color::Hex(0xffffff);
            if (i == 5) sr->color = {1.0f, 1.0f, 1.0f, 0.5f}; // tinted: always through SDL
        }
        auto& lineObject = s.CreateObject("Line");
        auto* line = lineObject.AddComponent<hk::LineRenderer>();
        line->positions = {{-1.5f, 1.2f}, {-0.2f, 0.4f}, {0.6f, 1.3f}, {1.5f, -0.2f}};
        line->width = 0.08f;
        line->roundCaps = true;
        line->startColor = hk::Color::Hex(0xffffff);
        line->endColor = hk::Color::Hex(0xff4040);
    }
};

} // namespace

TEST_F(SoftwareTargetTest, DrawingStraightToTheWindowMatchesSdlsOwnPath)
{
    constexpr int W = 320, H = 240;
    ASSERT_NE(hk::SoftwareTarget(renderer), nullptr) << "the offscreen software renderer draws to its window";
    hk::World world;
    hk::RenderSystem render;
    BuildScene(world.CreateScene("S"));

    render.RenderFrame(renderer, 1.0f);
    std::vector<uint32_t> direct = ReadPixels(W, H);

    // The same frame into a texture: no window pixels to reach, so SDL draws everything.
    SDL_Texture* target = TransparentTarget(W, H);
    ASSERT_EQ(hk::SoftwareTarget(renderer), nullptr);
    render.RenderFrame(renderer, 1.0f);
    std::vector<uint32_t> throughSdl = ReadPixels(W, H);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(target);
    render.ReleaseResources();

    int worst = 0, differing = 0;
    for (size_t i = 0; i < direct.size(); ++i) {
        int d = std::max({std::abs(Red(direct[i]) - Red(throughSdl[i])), std::abs(Green(direct[i]) - Green(throughSdl[i])),
                          std::abs(Blue(direct[i]) - Blue(throughSdl[i]))});
        worst = std::max(worst, d);
        differing += d > 3;
    }
    // Blends may round a step apart; a misplaced, unclipped or mis-coloured shape differs by far more.
    EXPECT_LE(worst, 8);
    EXPECT_EQ(differing, 0);
    // And the frame is not trivially alike: both cameras' backgrounds are there.
    EXPECT_EQ(direct[static_cast<size_t>(5 * W + 2)] & 0xffffffu, 0x2050a0u);
    EXPECT_EQ(direct[static_cast<size_t>(5 * W + W - 3)] & 0xffffffu, 0x306030u);
}

// Renderers that look the same frame after frame are drawn once and copied back from a saved
// backdrop afterwards; each frame must still come out exactly as drawn from scratch, also when a
// renderer under the backdrop changes or the camera moves.
TEST_F(SoftwareTargetTest, ASavedBackdropGivesTheFrameDrawnAfresh)
{
    constexpr int W = 320, H = 240;
    hk::World world;
    hk::RenderSystem render;
    hk::Scene& scene = world.CreateScene("S");
    BuildScene(scene);
    auto& mover = scene.CreateObject("Mover");
    auto* moving = mover.AddComponent<hk::SpriteRenderer>();
    moving->shape = hk::ShapeKind::Circle;
    moving->size = {0.4f, 0.4f};
    moving->fill = hk::Color::Hex(0xff00ff);
    moving->orderInLayer = 10; // over the still ones
    auto* first = scene.Find("Shape0")->GetComponent<hk::SpriteRenderer>();
    auto* camera = scene.Find("Camera0");

    auto afresh = [&] {
        hk::RenderSystem fresh; // no backdrop of its own
        fresh.RenderFrame(renderer, 1.0f);
        return ReadPixels(W, H);
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        bool restores;
    };
    const Step steps[] = {
        {"first frame", [] {}, false},
        {"second: the still ones are kept", [&] { mover.transform.localPosition = {0.1f, 0.0f}; }, false},
        {"third: copied back", [&] { mover.transform.localPosition = {0.2f, 0.1f}; }, true},
        {"fourth", [&] { mover.transform.localPosition = {0.3f, 0.3f}; }, true},
        {"a renderer under the backdrop changes colour", [&] { first->fill = hk::Color::Hex(0x10e010); }, false},
        {"kept again", [] {}, false},
        {"copied back again", [&] { mover.transform.localPosition = {-0.3f, 0.3f}; }, true},
        {"the camera moves", [&] { camera->transform.localPosition = {0.05f, 0.0f}; }, false},
    };
    for (const Step& step : steps) {
        step.change();
        render.RenderFrame(renderer, 1.0f);
        const std::vector<uint32_t> drawn = ReadPixels(W, H);
        EXPECT_EQ(render.RestoredLastFrame() > 0, step.restores) << step.what;
        EXPECT_TRUE(drawn == afresh()) << step.what;
    }
    render.ReleaseResources();
}

// Made ahead, a frame's shapes come from workers: while many are missing the frames draw nothing
// (a window holds its last picture), and the first frame drawn is the one drawn without waiting.
// A little missing (one shape turned to a new angle) is made at once: moving things never wait.
TEST_F(SoftwareTargetTest, ShapesMadeAheadGiveTheFrameDrawnAtOnce)
{
    constexpr int W = 320, H = 240;
    hk::World world;
    hk::RenderSystem render;
    hk::Scene& scene = world.CreateScene("S");
    BuildScene(scene);
    // Sizes no other test draws, so that nothing is in the caches yet; one larger than an image.
    for (int i = 0; i < 12; ++i) scene.Find("Shape" + std::to_string(i))->GetComponent<hk::SpriteRenderer>()->size = {1.213f, 1.071f};
    scene.Find("Shape3")->GetComponent<hk::SpriteRenderer>()->size = {35.0f, 0.3f};
    render.SetRasteriseAhead(true);
    render.RenderFrame(renderer, 1.0f);
    EXPECT_TRUE(render.SkippedLastFrame()) << "nothing was made yet";
    // The workers' pace is the machine's (slow under sanitizers): wait for them, not for a number
    // of frames, so that the frame below is the first one with everything made ahead.
    for (int waited = 0; hk::RasteriseAhead::Pending() > 0 && waited < 30000; waited += 5) {
        SDL_Delay(5);
        hk::RasteriseAhead::Collect();
    }
    ASSERT_EQ(hk::RasteriseAhead::Pending(), 0) << "the workers never finished";
    render.RenderFrame(renderer, 1.0f);
    ASSERT_FALSE(render.SkippedLastFrame()) << "with everything made the frame is drawn";
    const std::vector<uint32_t> ahead = ReadPixels(W, H);

    hk::RenderSystem atOnce;
    atOnce.RenderFrame(renderer, 1.0f);
    EXPECT_FALSE(atOnce.SkippedLastFrame()) << "without making ahead a frame never waits";
    EXPECT_TRUE(ahead == ReadPixels(W, H));

    scene.Find("Shape1")->transform.localRotation = 101.0f;
    render.RenderFrame(renderer, 1.0f);
    EXPECT_FALSE(render.SkippedLastFrame()) << "one shape in a new pose is drawn at once";
    render.ReleaseResources();
}
