// The application icon, painted from the same procedural shapes and palette as the game: the
// character swinging on its rope towards the candy, on a rounded patch of sky.
#include "app/Icon.h"

#include "engine/render/Palette.h"
#include "engine/render/Shape.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace hk {

namespace {

constexpr float IconUnits = 2.4f; // the icon's side in world units; the character is 0.96 across

struct Canvas {
    int size = 0;
    std::vector<uint32_t> pixels; // 0xAARRGGBB, straight alpha
};

Color Named(const char* name)
{
    Color c = Palette::Missing;
    Palette::Find(name, c);
    return c;
}

// Straight-alpha "over" of one pixel.
uint32_t Over(uint32_t dst, uint32_t src)
{
    float sa = float(src >> 24) / 255.0f;
    if (sa <= 0.0f) return dst;
    float da = float(dst >> 24) / 255.0f;
    float oa = sa + da * (1.0f - sa);
    auto channel = [&](int shift) {
        float s = float((src >> shift) & 0xff);
        float d = float((dst >> shift) & 0xff);
        float o = (s * sa + d * da * (1.0f - sa)) / oa;
        return uint32_t(std::clamp(std::lround(o), 0L, 255L));
    };
    uint32_t a = uint32_t(std::clamp(std::lround(oa * 255.0f), 0L, 255L));
    return a << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

// Draws `def` centred on `centre` (units, icon centre at the origin, y up).
void Paint(Canvas& canvas, const ShapeDef& def, Vec2 centre, float rotation = 0.0f)
{
    float ppu = float(canvas.size) / IconUnits;
    ShapeImage image = RasteriseShape(def, ppu, ShapePose{rotation, {1.0f, 1.0f}});
    int left = int(std::lround(canvas.size * 0.5f + centre.x * ppu - image.width * 0.5f));
    int top = int(std::lround(canvas.size * 0.5f - centre.y * ppu - image.height * 0.5f));
    for (int y = 0; y < image.height; ++y) {
        int cy = top + y;
        if (cy < 0 || cy >= canvas.size) continue;
        for (int x = 0; x < image.width; ++x) {
            int cx = left + x;
            if (cx < 0 || cx >= canvas.size) continue;
            uint32_t& dst = canvas.pixels[size_t(cy) * canvas.size + cx];
            dst = Over(dst, image.pixels[size_t(y) * image.width + x]);
        }
    }
}

ShapeDef Shape(ShapeKind kind, Vec2 size, Color fill)
{
    ShapeDef def;
    def.kind = kind;
    def.size = size;
    def.fill = fill;
    return def;
}

ShapeDef Outlined(ShapeDef def, float width)
{
    def.outline = Named("outline");
    def.outlineWidth = width;
    return def;
}

void PaintIcon(Canvas& canvas)
{
    // Sky.
    ShapeDef sky = Outlined(Shape(ShapeKind::RoundedBox, {2.3f, 2.3f}, Named("skyBottom")), 0.06f);
    sky.cornerRadius = 0.5f;
    sky.gradient = true;
    sky.gradientTo = Named("skyTop");
    sky.gradientAngle = 90.0f;
    Paint(canvas, sky, {0, 0});

    // A wooden beam high on the right, where the hook has bitten.
    ShapeDef beam = Outlined(Shape(ShapeKind::RoundedBox, {1.25f, 0.26f}, Named("wood")), 0.045f);
    beam.cornerRadius = 0.08f;
    beam.gradient = true;
    beam.gradientTo = Named("woodLight");
    Paint(canvas, beam, {0.5f, 0.8f});

    // The rope from the hook down to the character on the left.
    const Vec2 hook{0.56f, 0.66f};
    const Vec2 body{-0.32f, -0.08f};
    Vec2 along{hook.x - body.x, hook.y - body.y};
    float length = std::sqrt(along.x * along.x + along.y * along.y);
    float angle = std::atan2(along.y, along.x) * 180.0f / 3.14159265f;
    Paint(canvas, Outlined(Shape(ShapeKind::Capsule, {length, 0.09f}, Named("rope")), 0.025f),
          {(hook.x + body.x) * 0.5f, (hook.y + body.y) * 0.5f}, angle);
    ShapeDef hookShape = Outlined(Shape(ShapeKind::Triangle, {0.34f, 0.38f}, Named("hook")), 0.04f);
    Paint(canvas, hookShape, hook, angle - 90.0f);

    // The candy waiting at the bottom right.
    ShapeDef candy = Outlined(Shape(ShapeKind::Candy, {0.86f, 0.46f}, Named("candy")), 0.04f);
    candy.accent = Named("candyWrap");
    Paint(canvas, candy, {0.56f, -0.68f}, -20.0f);

    // The character: body, cheeks, eyes looking at the candy, mouth.
    ShapeDef skin = Outlined(Shape(ShapeKind::Circle, {0.96f, 0.96f}, Named("character")), 0.05f);
    skin.gradient = true;
    skin.gradientTo = Named("characterDark");
    skin.gradientAngle = -90.0f;
    Paint(canvas, skin, body);
    Color cheek = Named("cheek");
    cheek.a *= 0.8f;
    Paint(canvas, Shape(ShapeKind::Circle, {0.16f, 0.1f}, cheek), {body.x - 0.27f, body.y - 0.1f});
    Paint(canvas, Shape(ShapeKind::Circle, {0.16f, 0.1f}, cheek), {body.x + 0.27f, body.y - 0.1f});
    Paint(canvas, Shape(ShapeKind::Capsule, {0.16f, 0.05f}, Named("outline")), {body.x, body.y - 0.2f});
    for (float side : {-0.15f, 0.15f}) {
        Vec2 eye{body.x + side, body.y + 0.1f};
        Paint(canvas, Outlined(Shape(ShapeKind::Circle, {0.24f, 0.28f}, Named("eyeWhite")), 0.025f), eye);
        Paint(canvas, Shape(ShapeKind::Circle, {0.12f, 0.14f}, Named("pupil")), {eye.x + 0.04f, eye.y - 0.05f});
    }
}

} // namespace

int WriteIcon(const std::string& path, int size)
{
    if (size < MinIconPixels || size > MaxIconPixels) {
        std::fprintf(stderr, "hookling icon: --size must be %d to %d pixels, got %d\n", MinIconPixels, MaxIconPixels,
                     size);
        return 2;
    }
    Canvas canvas;
    canvas.size = size;
    canvas.pixels.assign(size_t(size) * size, 0);
    try {
        Palette::SetTheme(Palette::DefaultTheme);
        PaintIcon(canvas);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hookling icon: %s\n", e.what());
        return 1;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(canvas.pixels.data(), size, size, 32, size * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    bool ok = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "hookling icon: cannot write '%s': %s\n", path.c_str(), SDL_GetError());
    SDL_FreeSurface(surface);
    return ok ? 0 : 1;
}

} // namespace hk
