// Procedural shapes: edges, antialiasing, outlines, gradients and the shared texture cache.
#include "engine/render/Shape.h"
#include "engine/render/RenderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using hk::ShapeDef;
using hk::ShapeKind;
using hk::Vec2;

uint32_t PixelAt(const hk::ShapeImage& img, Vec2 p, float ppu)
{
    int i = static_cast<int>((p.x + img.size.x * 0.5f) * ppu);
    int j = static_cast<int>((img.size.y * 0.5f - p.y) * ppu);
    EXPECT_TRUE(i >= 0 && i < img.width && j >= 0 && j < img.height) << "point outside the image";
    i = std::clamp(i, 0, img.width - 1);
    j = std::clamp(j, 0, img.height - 1);
    return img.pixels[static_cast<size_t>(j * img.width + i)];
}
int AlphaOf(uint32_t p) { return static_cast<int>(p >> 24); }

ShapeDef Shape(ShapeKind kind, Vec2 size)
{
    ShapeDef d;
    d.kind = kind;
    d.size = size;
    d.fill = hk::Color::Hex(0x40a040);
    return d;
}

} // namespace

TEST(Shape, EveryKindIsSolidInsideAndEmptyOutside)
{
    struct Case {
        ShapeKind kind;
        Vec2 size;
        Vec2 inside;
        Vec2 outside; // inside the texture, outside the shape
    };
    ShapeDef poly = Shape(ShapeKind::Polygon, {2, 2});
    poly.points = {{-1, -1}, {1, -1}, {1, 1}, {0, 0}, {-1, 1}}; // concave notch at the top
    const Case cases[] = {
        {ShapeKind::Circle, {2, 2}, {0.6f, 0.6f}, {0.85f, 0.85f}},
        {ShapeKind::Circle, {4, 2}, {1.6f, 0.0f}, {1.8f, 0.8f}}, // ellipse
        {ShapeKind::Box, {2, 1}, {0.98f, 0.48f}, {1.025f, 0.0f}}, // the padding is all that lies outside
        {ShapeKind::RoundedBox, {2, 2}, {0.7f, 0.7f}, {0.95f, 0.95f}},
        {ShapeKind::Capsule, {3, 1}, {1.2f, 0.0f}, {1.4f, 0.4f}},
        {ShapeKind::Polygon, {2, 2}, {-0.5f, 0.2f}, {0.0f, 0.5f}},
        {ShapeKind::Star, {2, 2}, {0.0f, 0.9f}, {0.5f, 0.8f}},
        {ShapeKind::Triangle, {2, 2}, {0.0f, 0.8f}, {0.8f, 0.8f}},
        {ShapeKind::Candy, {2, 1}, {0.0f, 0.0f}, {0.0f, 0.49f}},
        {ShapeKind::Candy, {2, 1}, {0.9f, 0.4f}, {0.5f, 0.45f}}, // wrapper end, then the notch beside it
    };
    const float ppu = 64.0f;
    for (const Case& c : cases) {
        ShapeDef d = c.kind == ShapeKind::Polygon ? poly : Shape(c.kind, c.size);
        if (c.kind == ShapeKind::RoundedBox) d.cornerRadius = 0.5f;
        hk::ShapeImage img = hk::RasteriseShape(d, ppu);
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(AlphaOf(PixelAt(img, c.inside, ppu)), 255);
        EXPECT_EQ(AlphaOf(PixelAt(img, c.outside, ppu)), 0);
        EXPECT_LT(hk::ShapeDistance(d, c.inside), 0.0f);
        EXPECT_GT(hk::ShapeDistance(d, c.outside), 0.0f);
    }
}

TEST(Shape, EdgesHaveIntermediateAlphaAndKeepTheFillColour)
{
    ShapeDef d = Shape(ShapeKind::Circle, {1, 1});
    hk::ShapeImage img = hk::RasteriseShape(d, 40.0f);
    int partial = 0;
    for (uint32_t p : img.pixels) {
        int a = AlphaOf(p);
        if (a > 0 && a < 255) ++partial;
        // Even fully transparent rim pixels carry the fill, so filtering never draws a dark halo.
        EXPECT_EQ(p & 0xffffff, 0x40a040u);
    }
    // A circle of 40 px diameter has a rim of roughly its circumference in partly covered pixels.
    EXPECT_GT(partial, 80);
    EXPECT_LT(partial, 250);
}

TEST(Shape, OutlineIsDrawnInsideTheEdge)
{
    ShapeDef d = Shape(ShapeKind::Box, {2, 2});
    d.outline = hk::Color::Hex(0x102030);
    d.outlineWidth = 0.25f;
    hk::ShapeImage img = hk::RasteriseShape(d, 32.0f);
    EXPECT_EQ(PixelAt(img, {0.88f, 0.0f}, 32.0f), 0xff102030u); // in the band
    EXPECT_EQ(PixelAt(img, {0.5f, 0.0f}, 32.0f), 0xff40a040u);  // past the band
    EXPECT_EQ(img.width, 64 + 2 * hk::PaddingPixels);            // the outline does not grow the shape
}

TEST(Shape, GradientRunsFromFillToTheSecondColourAlongItsAngle)
{
    ShapeDef d = Shape(ShapeKind::Box, {2, 2});
    d.fill = hk::Color::Hex(0x000000);
    d.gradient = true;
    d.gradientTo = hk::Color::Hex(0xffffff);
    d.gradientAngle = 90.0f;
    hk::ShapeImage img = hk::RasteriseShape(d, 32.0f);
    auto red = [&](Vec2 p) { return static_cast<int>((PixelAt(img, p, 32.0f) >> 16) & 0xff); };
    EXPECT_LT(red({0, -0.95f}), 10);
    EXPECT_NEAR(red({0, 0.0f}), 128, 6);
    EXPECT_GT(red({0, 0.95f}), 245);
    EXPECT_EQ(red({-0.9f, 0.5f}), red({0.9f, 0.5f})); // nothing changes across
}

TEST(Shape, HugeShapesAreRasterisedWithinTheTextureLimit)
{
    hk::ShapeImage img = hk::RasteriseShape(Shape(ShapeKind::Box, {100, 10}), 100.0f);
    EXPECT_LE(img.width, hk::MaxShapeTexturePixels);
    EXPECT_NEAR(img.size.x, 100.0f, 1.0f);
}

// A side of zero divides by zero in the distance of some kinds: nothing is drawn, and no NaN
// reaches the integer colour (undefined behaviour, caught by the sanitizer build).
TEST(Shape, AZeroSideDrawsNothing)
{
    for (ShapeKind kind : {ShapeKind::Circle, ShapeKind::Box, ShapeKind::Capsule, ShapeKind::Candy, ShapeKind::Star, ShapeKind::Triangle}) {
        for (Vec2 size : {Vec2{12, 0}, Vec2{0, 12}, Vec2{0, 0}}) {
            hk::ShapeImage img = hk::RasteriseShape(Shape(kind, size), 10.0f);
            int opaque = 0;
            for (uint32_t p : img.pixels) opaque += AlphaOf(p) > 200;
            EXPECT_LE(opaque, img.width + img.height) << "kind " << static_cast<int>(kind) << " size " << size.x << "x" << size.y;
        }
    }
}

using ShapeCacheTest = hk::test::RenderFixture;

TEST_F(ShapeCacheTest, RasterisesEachShapeOnceAndAgainOnlyWhenItChanges)
{
    ShapeDef d = Shape(ShapeKind::Circle, {1, 1});
    int before = hk::ShapeCache::Cache().MadeCount();
    const hk::CachedTexture& a = hk::ShapeCache::Get(renderer, d, 50.0f);
    const hk::CachedTexture& b = hk::ShapeCache::Get(renderer, d, 50.0f);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(hk::ShapeCache::Cache().MadeCount(), before + 1);
    d.fill.r = 0.9f;
    EXPECT_NE(hk::ShapeCache::Get(renderer, d, 50.0f).texture, a.texture);
    hk::ShapeCache::Get(renderer, d, 100.0f);
    EXPECT_EQ(hk::ShapeCache::Cache().MadeCount(), before + 3);
}

TEST_F(ShapeCacheTest, IdleTexturesAreFreedAndDrawnOnesKept)
{
    hk::TextureCache& cache = hk::ShapeCache::Cache();
    cache.Release();
    ShapeDef kept = Shape(ShapeKind::Circle, {1, 1});
    ShapeDef idle = Shape(ShapeKind::Box, {1, 1});
    hk::ShapeCache::Get(renderer, idle, 20.0f);
    for (int frame = 0; frame < 20; ++frame) {
        hk::ShapeCache::Get(renderer, kept, 20.0f);
        cache.EndFrame(10);
    }
    EXPECT_TRUE(cache.Contains(hk::ShapeCache::Key(kept, 20.0f)));
    EXPECT_FALSE(cache.Contains(hk::ShapeCache::Key(idle, 20.0f)));
}

TEST_F(ShapeCacheTest, DrawnTextureKeepsAntialiasedEdgesOnTheTarget)
{
    ShapeDef d = Shape(ShapeKind::Circle, {1, 1});
    d.fill = hk::Color::Hex(0xff0000);
    const hk::CachedTexture& t = hk::ShapeCache::Get(renderer, d, 60.0f);
    ASSERT_NE(t.texture, nullptr);
    SDL_Texture* target = TransparentTarget(t.width, t.height);
    SDL_Rect dst{0, 0, t.width, t.height};
    SDL_RenderCopy(renderer, t.texture, nullptr, &dst);
    std::vector<uint32_t> px = ReadPixels(t.width, t.height);
    int solid = 0, partial = 0;
    for (uint32_t p : px) {
        if (Alpha(p) == 255) ++solid;
        if (Alpha(p) > 0 && Alpha(p) < 255) {
            ++partial;
            // Blending onto a transparent target premultiplies: a clean rim keeps red equal to alpha.
            EXPECT_GE(Red(p), Alpha(p) - 2);
        }
    }
    EXPECT_NEAR(solid, 3.14159 * 30 * 30, 200);
    EXPECT_GT(partial, 100);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(target);
}

TEST(Shape, APartOfTheImageHasTheWholeImagesPixels)
{
    ShapeDef d = Shape(ShapeKind::Candy, {3.0f, 1.6f});
    d.accent = hk::Color::Hex(0xffffff);
    d.outline = hk::Color::Hex(0x202020);
    d.outlineWidth = 0.08f;
    const hk::ShapePose pose{33.0f, {1.0f, -1.25f}};
    const hk::ShapeImage whole = hk::RasteriseShapePart(d, 40.0f, pose, hk::ImagePart::Whole, hk::ImagePart::All);
    struct Case {
        hk::ImagePart part;
        int width, height; // after clipping to the image
    };
    const Case cases[] = {
        {{10, 7, 30, 20}, 30, 20},
        {{whole.width - 12, whole.height - 5, 64, 64}, 12, 5}, // past the corner: clipped
        {{-5, 0, 10, whole.height}, 5, whole.height},          // before the start: clipped
    };
    for (const Case& c : cases) {
        const hk::ShapeImage part = hk::RasteriseShapePart(d, 40.0f, pose, c.part, hk::ImagePart::All);
        ASSERT_EQ(part.width, c.width);
        ASSERT_EQ(part.height, c.height);
        EXPECT_EQ(part.wholeWidth, whole.width);
        EXPECT_EQ(part.wholeHeight, whole.height);
        const int x0 = std::max(c.part.x, 0), y0 = std::max(c.part.y, 0);
        int differing = 0;
        for (int y = 0; y < part.height; ++y) {
            for (int x = 0; x < part.width; ++x) {
                differing += part.pixels[static_cast<size_t>(y * part.width + x)] !=
                             whole.pixels[static_cast<size_t>((y0 + y) * whole.width + x0 + x)];
            }
        }
        EXPECT_EQ(differing, 0) << "part at " << c.part.x << "," << c.part.y;
    }
    // An empty part measures the whole image alone.
    const hk::ShapeImage none = hk::RasteriseShapePart(d, 40.0f, pose, hk::ImagePart{}, hk::ImagePart::All);
    EXPECT_TRUE(none.pixels.empty());
    EXPECT_EQ(none.wholeWidth, whole.width);
}
