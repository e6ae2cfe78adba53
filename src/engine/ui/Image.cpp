#include "engine/ui/Image.h"

#include "engine/render/RendererInfo.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <map>
#include <vector>

namespace hk {

namespace {

bool KindFromName(const std::string& name, ShapeKind& kind)
{
    static const std::map<std::string, ShapeKind> kinds{
        {"box", ShapeKind::Box},         {"roundedBox", ShapeKind::RoundedBox}, {"circle", ShapeKind::Circle},
        {"capsule", ShapeKind::Capsule}, {"star", ShapeKind::Star},             {"triangle", ShapeKind::Triangle},
        {"candy", ShapeKind::Candy}};
    auto it = kinds.find(name);
    if (it == kinds.end()) return false;
    kind = it->second;
    return true;
}

} // namespace

void Image::Reflect(Fields<Image>& f)
{
    ReflectGraphic(f);
    f.Field("shape", &Image::shape);
    f.Field("cornerRadius", &Image::cornerRadius);
    f.Field("outlineColor", &Image::outlineColor);
    f.Field("outlineWidth", &Image::outlineWidth);
    f.Field("gradient", &Image::gradient);
    f.Field("gradientTo", &Image::gradientTo);
    f.Field("gradientAngle", &Image::gradientAngle);
    f.Field("accent", &Image::accent);
    f.Field("starPoints", &Image::starPoints);
    f.Field("innerRatio", &Image::innerRatio);
    f.Field("preserveAspect", &Image::preserveAspect);
}

void Image::Awake()
{
    Graphic::Awake();
    hasShape = shape != "none";
    if (hasShape && !KindFromName(shape, kind)) {
        Log::Error("Object '" + gameObject().name + "': Image: unknown shape '" + shape +
                   "' (none, box, roundedBox, circle, capsule, star, triangle, candy)");
        hasShape = false;
    }
}

bool Image::ShapeFor(Vec2 pixelSize, float pixelsPerUnit, ShapeDef& def, bool& tinted, bool bakeColour) const
{
    if (!hasShape) return false;
    def.kind = kind;
    // Whole pixels: a size that wobbles by a fraction would rasterise a new texture each frame.
    def.size = {std::max(1.0f, std::round(pixelSize.x)), std::max(1.0f, std::round(pixelSize.y))};
    if (preserveAspect) def.size.x = def.size.y = std::min(def.size.x, def.size.y);
    def.cornerRadius = std::round(cornerRadius * pixelsPerUnit);
    def.outlineWidth = outlineWidth > 0 ? std::max(1.0f, std::round(outlineWidth * pixelsPerUnit)) : 0.0f;
    def.starPoints = starPoints;
    def.innerRatio = innerRatio;
    def.gradientAngle = gradientAngle;
    tinted = !bakeColour && def.outlineWidth <= 0 && !gradient && kind != ShapeKind::Candy;
    if (tinted) {
        def.fill = {1, 1, 1, 1}; // tinted while drawing
        return true;
    }
    // Baked for the software renderer: the control's state colour too (a disabled button's grey
    // half), since any modulation takes SDL's slow path. A state change rasterises a few new
    // textures while the colours fade, then none.
    const Color baked = bakeColour ? tint : Color{1, 1, 1, 1};
    auto grey = [this, baked](Color c) {
        Color g{c.r * baked.r, c.g * baked.g, c.b * baked.b, c.a * baked.a};
        return grayscale ? Grayscale(g) : g;
    };
    def.fill = grey(color);
    def.outline = grey(outlineColor);
    def.gradient = gradient;
    def.gradientTo = grey(gradientTo);
    def.accent = grey(accent);
    return true;
}

void Image::Draw(SDL_Renderer* renderer)
{
    const hk::Rect& r = ScreenRect();
    Color c = DrawColor();
    if (c.a <= 0.0f || r.width <= 0 || r.height <= 0) return;
    if (!hasShape && c.a >= 1.0f) {
        // Whole pixels as the renderer would cover them: from the rounded edges.
        int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
        int x1 = static_cast<int>(std::lround(r.x + r.width)), y1 = static_cast<int>(std::lround(r.y + r.height));
        FillOpaque(renderer, {x0, y0, x1 - x0, y1 - y0}, {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), 255});
        return;
    }
    if (!hasShape) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a));
        SDL_FRect fr{r.x, r.y, r.width, r.height};
        SDL_RenderFillRectF(renderer, &fr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        return;
    }
    float base = Rect().BasePixelScale();
    float animation = base > 0 ? Rect().PixelScale() / base : 1.0f;
    Vec2 pixelSize{r.width / animation, r.height / animation};
    ShapeDef def;
    bool tinted = false;
    ShapeFor(pixelSize, base, def, tinted, IsSoftwareRenderer(renderer));

    const CachedTexture& t = ShapeCache::Get(renderer, def, 1.0f);
    if (!t.texture) return;
    // Baked colours (their own opacity included) keep only the selectable's tint and the
    // groups' and views' opacity.
    const bool software = IsSoftwareRenderer(renderer);
    Color mod = tinted ? c : software ? Color{1, 1, 1, DrawAlpha()} : Color{tint.r, tint.g, tint.b, tint.a * DrawAlpha()};
    if (!tinted && grayscale) mod = Grayscale(mod);
    SDL_SetTextureColorMod(t.texture, ColorByte(mod.r), ColorByte(mod.g), ColorByte(mod.b));
    SDL_SetTextureAlphaMod(t.texture, ColorByte(mod.a));
    Vec2 drawn = t.size * animation;
    Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    SDL_FRect dst{centre.x - drawn.x * 0.5f, centre.y - drawn.y * 0.5f, drawn.x, drawn.y};
    Color inside = tinted ? c : Color{def.fill.r * mod.r, def.fill.g * mod.g, def.fill.b * mod.b, def.fill.a * mod.a};
    bool still = std::abs(animation - 1.0f) < 1e-4f && std::abs(t.size.x - static_cast<float>(t.width)) < 0.01f &&
                 std::abs(t.size.y - static_cast<float>(t.height)) < 0.01f;
    if (still && !def.gradient && inside.a >= 1.0f && DrawOpaqueInside(renderer, t, def, dst, inside)) return;
    SDL_RenderCopyF(renderer, t.texture, nullptr, &dst);
}

bool Image::Raycast(Vec2 screen) const { return Graphic::Raycast(screen) && ShapeContains(screen); }

bool Image::ShapeContains(Vec2 screen) const
{
    const hk::Rect& r = ScreenRect();
    if (!hasShape || r.width <= 0 || r.height <= 0) return r.Contains(screen);
    Vec2 half{r.width * 0.5f, r.height * 0.5f};
    if (preserveAspect) half.x = half.y = std::min(half.x, half.y);
    const Vec2 d{std::abs(screen.x - (r.x + r.width * 0.5f)), std::abs(screen.y - (r.y + r.height * 0.5f))};
    if (d.x > half.x || d.y > half.y) return false;
    if (kind == ShapeKind::Circle) return (d.x * d.x) / (half.x * half.x) + (d.y * d.y) / (half.y * half.y) <= 1.0f;
    const float radius = OutlineRadiusPixels();
    if (radius <= 0.0f) return true;
    // Outside the rounded corner's circle only in the corner's own square.
    const Vec2 inCorner{d.x - (half.x - radius), d.y - (half.y - radius)};
    if (inCorner.x <= 0.0f || inCorner.y <= 0.0f) return true;
    return inCorner.x * inCorner.x + inCorner.y * inCorner.y <= radius * radius;
}

float Image::OutlineRadiusPixels() const
{
    const hk::Rect& r = ScreenRect();
    const float shortSide = std::min(r.width, r.height);
    switch (hasShape ? kind : ShapeKind::Box) {
    case ShapeKind::Circle:
    case ShapeKind::Capsule: return shortSide * 0.5f;
    case ShapeKind::RoundedBox: return std::min(cornerRadius * Rect().PixelScale(), shortSide * 0.5f);
    case ShapeKind::Box: return 0.0f;
    default: return -1.0f;
    }
}

// A large opaque box is mostly one colour: fill its inside without blending and blend only its
// rim from the texture (corners, caps and the outline). On the software renderer this makes a
// menu panel several times cheaper to draw.
bool Image::DrawOpaqueInside(SDL_Renderer* renderer, const CachedTexture& t, const ShapeDef& def, SDL_FRect dst, Color inside)
{
    const int w = t.width, h = t.height;
    // Pixels from the texture's edge to the plain fill along a straight side (padding, outline,
    // one pixel of antialiasing), and across a rounded corner or cap.
    const int edge = PaddingPixels + static_cast<int>(std::ceil(def.outlineWidth)) + 1;
    std::vector<SDL_Rect> blended, filled;
    if (def.kind == ShapeKind::Box || def.kind == ShapeKind::RoundedBox) {
        float radius = def.kind == ShapeKind::Box ? 0.0f : std::min(def.cornerRadius, 0.5f * std::min(def.size.x, def.size.y));
        const int c = std::max(edge, PaddingPixels + static_cast<int>(std::ceil(std::max(radius, def.outlineWidth))) + 1);
        if (w <= 2 * c || h <= 2 * c) return false;
        blended = {{0, 0, c, c}, {w - c, 0, c, c}, {0, h - c, c, c}, {w - c, h - c, c, c},
                   {c, 0, w - 2 * c, edge}, {c, h - edge, w - 2 * c, edge}, {0, c, edge, h - 2 * c}, {w - edge, c, edge, h - 2 * c}};
        filled = {{edge, c, w - 2 * edge, h - 2 * c}, {c, edge, w - 2 * c, c - edge}, {c, h - c, w - 2 * c, c - edge}};
    } else if (def.kind == ShapeKind::Capsule) {
        const bool across = def.size.x >= def.size.y; // caps left and right
        const int cap = PaddingPixels + static_cast<int>(std::ceil(0.5f * std::min(def.size.x, def.size.y))) + 1;
        if (across) {
            if (w <= 2 * cap || h <= 2 * edge) return false;
            blended = {{0, 0, cap, h}, {w - cap, 0, cap, h}, {cap, 0, w - 2 * cap, edge}, {cap, h - edge, w - 2 * cap, edge}};
            filled = {{cap, edge, w - 2 * cap, h - 2 * edge}};
        } else {
            if (h <= 2 * cap || w <= 2 * edge) return false;
            blended = {{0, 0, w, cap}, {0, h - cap, w, cap}, {0, cap, edge, h - 2 * cap}, {w - edge, cap, edge, h - 2 * cap}};
            filled = {{edge, cap, w - 2 * edge, h - 2 * cap}};
        }
    } else {
        return false;
    }
    long long fillArea = 0;
    for (const SDL_Rect& f : filled) fillArea += static_cast<long long>(f.w) * f.h;
    if (fillArea * 4 < static_cast<long long>(w) * h) return false; // mostly rim: one copy is cheaper

    // Whole pixels, so the pieces meet without a seam.
    const float x0 = std::round(dst.x), y0 = std::round(dst.y);
    const SDL_Color colour{ColorByte(inside.r), ColorByte(inside.g), ColorByte(inside.b), 255};
    for (const SDL_Rect& f : filled) FillOpaque(renderer, {static_cast<int>(x0) + f.x, static_cast<int>(y0) + f.y, f.w, f.h}, colour);
    for (const SDL_Rect& b : blended) {
        SDL_FRect d{x0 + static_cast<float>(b.x), y0 + static_cast<float>(b.y), static_cast<float>(b.w), static_cast<float>(b.h)};
        SDL_RenderCopyF(renderer, t.texture, &b, &d);
    }
    return true;
}

} // namespace hk
