// Sprites drawn through the render system on a real offscreen software renderer.
#include "engine/render/RenderFixture.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shape.h"
#include "engine/render/SpriteRenderer.h"

namespace {

class SpriteDraw : public hk::test::RenderFixture {};

} // namespace

TEST_F(SpriteDraw, ShapeTooBigForOneTextureStillCoversItsWholeSize)
{
    // 120 pixels a unit: a box 20 units wide needs 2,400 pixels, more than one shape texture
    // holds: blitted straight to the screen it goes in tiles, of which only those that show
    // are made; through a texture it is rasterised coarser and stretched back to its size.
    hk::World world;
    hk::RenderSystem render;
    hk::Scene& s = world.CreateScene("S");
    auto& camObject = s.CreateObject("Camera");
    camObject.tag = "MainCamera";
    auto* cam = camObject.AddComponent<hk::Camera>();
    cam->orthographicSize = 1.0f;
    cam->backgroundColor = hk::Color::Hex(0x000000);
    auto& wide = s.CreateObject("Wide");
    wide.transform.localPosition = {-9.5f, 0.0f}; // right edge half a unit right of the centre
    auto* sr = wide.AddComponent<hk::SpriteRenderer>();
    sr->shape = hk::ShapeKind::Box;
    sr->size = {20.0f, 1.0f};
    sr->fill = hk::Color::Hex(0xffffff);
    ASSERT_FLOAT_EQ(cam->PixelsPerUnit(), 120.0f);

    const int tilesBefore = hk::ShapeCache::SurfaceCache().MadeCount();
    render.RenderFrame(renderer, 1.0f);
    std::vector<uint32_t> px = ReadPixels(320, 240);
    render.ReleaseResources();
    // The screen shows the last 2 of the 10 tiles along the box (one row of them).
    EXPECT_EQ(hk::ShapeCache::SurfaceCache().MadeCount() - tilesBefore, 2);
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * 320 + static_cast<size_t>(x)]; };
    // Screen centre x = 160; the right edge lands at 160 + 60 = 220.
    EXPECT_EQ(Red(at(10, 120)), 255);
    EXPECT_EQ(Red(at(215, 120)), 255);
    EXPECT_EQ(Red(at(225, 120)), 0);
    EXPECT_EQ(Red(at(215, 40)), 0); // half a unit high: 60 pixels above and below the middle
}
