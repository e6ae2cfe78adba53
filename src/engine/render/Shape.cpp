#include "engine/render/Shape.h"

#include <cmath>
#include <cstring>

namespace hk {

namespace {

// Candy proportions, as fractions of the candy's full width (x) and height (y).
constexpr float CandyBodyRadiusX = 0.30f;
constexpr float CandyBodyRadiusY = 0.42f;
constexpr float CandyWrapTipX = 0.20f;      // where a wrapper end meets the body
constexpr float CandyWrapHalfHeight = 0.46f;
constexpr float CandyWrapRounding = 0.04f;  // of the height: softens the wrapper corners
constexpr float CandyStripePeriod = 0.36f;  // of the height
constexpr float CandyStripeSlant = 0.7f;    // stripes lean right

// NaN (a shape with a zero side divides by zero) reads as 0: nothing drawn, no undefined cast.
float Clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

float EllipseDistance(Vec2 p, Vec2 r)
{
    if (std::abs(r.x - r.y) < 1e-6f) return p.Length() - r.x;
    // A first-order bound (k0 (k0 - 1) / k1): exact on the axes, close enough elsewhere for coverage.
    Vec2 pr{p.x / r.x, p.y / r.y};
    Vec2 prr{p.x / (r.x * r.x), p.y / (r.y * r.y)};
    float k0 = pr.Length();
    float k1 = prr.Length();
    if (k1 < 1e-6f) return -std::min(r.x, r.y);
    return k0 * (k0 - 1.0f) / k1;
}

float RoundedBoxDistance(Vec2 p, Vec2 half, float radius)
{
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    Vec2 q{std::abs(p.x) - half.x + radius, std::abs(p.y) - half.y + radius};
    Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b)
{
    Vec2 pa = p - a, ba = b - a;
    float h = Clamp01(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-12f));
    return (pa - ba * h).Length();
}

// Exact signed distance to a simple polygon (even-odd inside test).
float PolygonDistance(Vec2 p, const Vec2* v, size_t n)
{
    if (n < 3) return 1e9f;
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i];
        Vec2 w = p - v[i];
        Vec2 b = w - e * Clamp01(Dot(w, e) / std::max(Dot(e, e), 1e-12f));
        d = std::min(d, Dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

std::vector<Vec2> StarPoints(const ShapeDef& def)
{
    int tips = std::max(def.starPoints, 2);
    Vec2 outer = def.size * 0.5f;
    Vec2 inner = outer * std::clamp(def.innerRatio, 0.05f, 1.0f);
    std::vector<Vec2> pts;
    for (int k = 0; k < tips * 2; ++k) {
        float a = 90.0f * Deg2Rad + static_cast<float>(k) * Pi / static_cast<float>(tips);
        Vec2 r = (k % 2 == 0) ? outer : inner;
        pts.push_back({std::cos(a) * r.x, std::sin(a) * r.y});
    }
    return pts;
}

struct CandyParts {
    float body;
    float wrap;
};

CandyParts CandyDistances(Vec2 p, Vec2 size)
{
    float w = size.x, h = size.y;
    float body = EllipseDistance(p, {w * CandyBodyRadiusX, h * CandyBodyRadiusY});
    float round = h * CandyWrapRounding;
    // Both wrapper ends are mirror images: measure on the right side.
    Vec2 q{std::abs(p.x), p.y};
    Vec2 tri[3] = {{w * CandyWrapTipX, 0.0f},
                   {w * 0.5f - round, h * CandyWrapHalfHeight - round},
                   {w * 0.5f - round, -h * CandyWrapHalfHeight + round}};
    float wrap = PolygonDistance(q, tri, 3) - round;
    return {body, wrap};
}

// Premultiplied colour arithmetic for mixing regions of different opacity.
struct Premul {
    float r, g, b, a;
};
Premul ToPremul(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }
Premul Mix(Premul x, Premul y, float t)
{
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

uint32_t Pack(float r, float g, float b, float a)
{
    auto byte = [](float v) { return static_cast<uint32_t>(Clamp01(v) * 255.0f + 0.5f); };
    return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

// The fill colour at p, gradient included; the direction is worked out once per shape.
struct Fill {
    const ShapeDef& def;
    Vec2 dir;
    float inverseExtent = 0.0f;

    explicit Fill(const ShapeDef& d) : def(d)
    {
        if (!d.gradient) return;
        dir = {std::cos(d.gradientAngle * Deg2Rad), std::sin(d.gradientAngle * Deg2Rad)};
        float extent = std::abs(dir.x) * d.size.x * 0.5f + std::abs(dir.y) * d.size.y * 0.5f;
        inverseExtent = extent > 0.0f ? 1.0f / extent : 0.0f;
    }
    Color At(Vec2 p) const
    {
        if (!def.gradient) return def.fill;
        return Lerp(def.fill, def.gradientTo, Clamp01((Dot(p, dir) * inverseExtent + 1.0f) * 0.5f));
    }
};

template <class T>
void Append(std::string& key, const T& value)
{
    key.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

} // namespace

float ShapeDistance(const ShapeDef& def, Vec2 p)
{
    Vec2 half = def.size * 0.5f;
    switch (def.kind) {
    case ShapeKind::Circle: return EllipseDistance(p, half);
    case ShapeKind::Box: return RoundedBoxDistance(p, half, 0.0f);
    case ShapeKind::RoundedBox: return RoundedBoxDistance(p, half, def.cornerRadius);
    case ShapeKind::Capsule: {
        float r = std::min(half.x, half.y);
        Vec2 a = half.x >= half.y ? Vec2{-(half.x - r), 0} : Vec2{0, -(half.y - r)};
        return SegmentDistance(p, a, -a) - r;
    }
    case ShapeKind::Polygon: return PolygonDistance(p, def.points.data(), def.points.size());
    case ShapeKind::Candy: {
        CandyParts c = CandyDistances(p, def.size);
        return std::min(c.body, c.wrap);
    }
    case ShapeKind::Star: {
        std::vector<Vec2> pts = StarPoints(def);
        return PolygonDistance(p, pts.data(), pts.size());
    }
    case ShapeKind::Triangle: {
        Vec2 tri[3] = {{-half.x, -half.y}, {half.x, -half.y}, {0.0f, half.y}};
        return PolygonDistance(p, tri, 3);
    }
    }
    return 1e9f;
}

ShapeImage RasteriseShape(const ShapeDef& def, float pixelsPerUnit, const ShapePose& pose)
{
    return RasteriseShapePart(def, pixelsPerUnit, pose, ImagePart::Whole, MaxShapeTexturePixels);
}

ShapeImage RasteriseShapePart(const ShapeDef& def, float pixelsPerUnit, const ShapePose& pose, ImagePart part, int longestPixels)
{
    ShapeImage img;
    Vec2 local = def.size;
    if (def.kind == ShapeKind::Polygon) {
        // A polygon may reach beyond its nominal size: cover every point.
        for (Vec2 v : def.points) {
            local.x = std::max(local.x, std::abs(v.x) * 2.0f);
            local.y = std::max(local.y, std::abs(v.y) * 2.0f);
        }
    }
    // Bounding box of the posed shape, still centred on its centre.
    Vec2 scale{std::abs(pose.scale.x) < 1e-6f ? 1e-6f : pose.scale.x, std::abs(pose.scale.y) < 1e-6f ? 1e-6f : pose.scale.y};
    Vec2 halfX = Rotate({local.x * 0.5f * std::abs(scale.x), 0.0f}, pose.rotation);
    Vec2 halfY = Rotate({0.0f, local.y * 0.5f * std::abs(scale.y)}, pose.rotation);
    Vec2 extent{2.0f * (std::abs(halfX.x) + std::abs(halfY.x)), 2.0f * (std::abs(halfX.y) + std::abs(halfY.y))};
    // Distances are measured in the shape's own units: this turns them into image units.
    const float distanceScale = std::min(std::abs(scale.x), std::abs(scale.y));
    const bool posed = pose != ShapePose{};
    float ppu = std::max(pixelsPerUnit, 1e-3f);
    float longest = std::max(extent.x, extent.y) * ppu;
    const float room = static_cast<float>(longestPixels - 2 * PaddingPixels);
    if (longest > room) ppu *= room / longest;
    img.width = static_cast<int>(std::ceil(extent.x * ppu)) + 2 * PaddingPixels;
    img.height = static_cast<int>(std::ceil(extent.y * ppu)) + 2 * PaddingPixels;
    img.size = {img.width / ppu, img.height / ppu};
    // A part: the same pixels as in the whole image, only those within it.
    const Vec2 wholeSize = img.size;
    img.wholeWidth = img.width;
    img.wholeHeight = img.height;
    const int x0 = std::clamp(part.x, 0, img.width), y0 = std::clamp(part.y, 0, img.height);
    const int x1 = std::clamp(part.x + part.width, x0, img.width), y1 = std::clamp(part.y + part.height, y0, img.height);
    img.width = x1 - x0;
    img.height = y1 - y0;
    img.size = {img.width / ppu, img.height / ppu};
    img.pixels.assign(static_cast<size_t>(img.width) * static_cast<size_t>(img.height), 0);

    // Stars are polygons: build the outline once, not per pixel.
    ShapeDef flat = def;
    if (def.kind == ShapeKind::Star) {
        flat.kind = ShapeKind::Polygon;
        flat.points = StarPoints(def);
    }
    const Fill fill(def);
    const float turnCos = std::cos(-pose.rotation * Deg2Rad), turnSin = std::sin(-pose.rotation * Deg2Rad);
    const float outlinePx = def.outlineWidth * ppu * distanceScale;
    const Premul outline = ToPremul(def.outline);
    const float stripeStep = def.size.y * CandyStripePeriod;
    const Vec2 stripeDir = Vec2{1.0f, CandyStripeSlant}.Normalized();

    for (int j = y0; j < y1; ++j) {
        for (int i = x0; i < x1; ++i) {
            Vec2 p{(i + 0.5f) / ppu - wholeSize.x * 0.5f, wholeSize.y * 0.5f - (j + 0.5f) / ppu};
            if (posed) {
                p = {(p.x * turnCos - p.y * turnSin) / scale.x, (p.x * turnSin + p.y * turnCos) / scale.y};
            }
            float d;
            Premul base;
            float seam = 1e9f; // distance to an inner line that carries the outline colour (candy body rim)
            if (def.kind == ShapeKind::Candy) {
                CandyParts c = CandyDistances(p, def.size);
                d = std::min(c.body, c.wrap);
                if (c.body <= c.wrap) {
                    float u = Dot(p, stripeDir) / std::max(stripeStep, 1e-6f);
                    float fr = u - std::floor(u);
                    float stripeDist = (std::abs(fr - 0.25f) - 0.25f) * stripeStep * ppu * distanceScale;
                    base = Mix(ToPremul(fill.At(p)), ToPremul(def.accent), Clamp01(0.5f - stripeDist));
                } else {
                    base = ToPremul(def.accent);
                }
                seam = std::abs(c.body);
            } else {
                d = ShapeDistance(flat, p);
                base = ToPremul(fill.At(p));
            }
            float dPx = d * ppu * distanceScale;
            Premul mix = base;
            if (outlinePx > 0.0f) {
                float band = Clamp01(0.5f + dPx + outlinePx);
                float seamBand = Clamp01(0.5f + outlinePx * 0.5f - seam * ppu * distanceScale);
                mix = Mix(base, outline, std::max(band, seamBand));
            }
            float coverage = Clamp01(0.5f - dPx);
            Color straight;
            if (mix.a > 1e-6f) {
                straight = {mix.r / mix.a, mix.g / mix.a, mix.b / mix.a, mix.a};
            } else {
                straight = def.outlineWidth > 0.0f && dPx > -outlinePx ? def.outline : fill.At(p);
            }
            img.pixels[static_cast<size_t>(j - y0) * static_cast<size_t>(img.width) + static_cast<size_t>(i - x0)] =
                Pack(straight.r, straight.g, straight.b, mix.a * coverage);
        }
    }
    return img;
}

namespace ShapeCache {

TextureCache& Cache()
{
    static TextureCache cache;
    return cache;
}

std::string Key(const ShapeDef& def, float pixelsPerUnit, const ShapePose& pose)
{
    std::string key;
    key.reserve(96 + def.points.size() * sizeof(Vec2));
    Append(key, def.kind);
    Append(key, def.size);
    Append(key, def.cornerRadius);
    Append(key, def.starPoints);
    Append(key, def.innerRatio);
    Append(key, def.fill);
    Append(key, def.outline);
    Append(key, def.outlineWidth);
    Append(key, def.gradient);
    Append(key, def.gradientTo);
    Append(key, def.gradientAngle);
    Append(key, def.accent);
    Append(key, pixelsPerUnit);
    Append(key, pose.rotation);
    Append(key, pose.scale);
    for (Vec2 v : def.points) Append(key, v);
    return key;
}

TextureCache& SurfaceCache()
{
    static TextureCache cache;
    return cache;
}

void Touch(const std::string& key)
{
    Cache().Touch(key);
    SurfaceCache().Touch(key);
}

MadeSurface MakePart(const ShapeDef& def, float pixelsPerUnit, const ShapePose& pose, ImagePart part, int longestPixels)
{
    return SurfaceFromImage(RasteriseShapePart(def, pixelsPerUnit, pose, part, longestPixels));
}

MadeSurface SurfaceFromImage(const ShapeImage& img)
{
    if (img.width <= 0 || img.height <= 0) return MadeSurface{};
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.width, img.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return MadeSurface{};
    for (int row = 0; row < img.height; ++row) {
        std::memcpy(static_cast<Uint8*>(s->pixels) + row * s->pitch,
                    img.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(img.width),
                    static_cast<size_t>(img.width) * sizeof(uint32_t));
    }
    return MadeSurface{s, img.size};
}

MadeSurface Make(const ShapeDef& def, float pixelsPerUnit, const ShapePose& pose)
{
    return MakePart(def, pixelsPerUnit, pose, ImagePart::Whole, MaxShapeTexturePixels);
}

const CachedTexture& Get(SDL_Renderer* renderer, const ShapeDef& def, float pixelsPerUnit, const ShapePose& pose)
{
    return Cache().Get(renderer, Key(def, pixelsPerUnit, pose), [&] { return Make(def, pixelsPerUnit, pose); });
}

const CachedTexture& GetSurface(const ShapeDef& def, float pixelsPerUnit, const ShapePose& pose)
{
    return SurfaceCache().Get(nullptr, Key(def, pixelsPerUnit, pose), [&] { return Make(def, pixelsPerUnit, pose); });
}

std::string TileKey(const std::string& key, int column, int row)
{
    std::string tile = key;
    Append(tile, column);
    Append(tile, row);
    return tile;
}

const CachedTexture& GetSurfaceTile(const std::string& key, const ShapeDef& def, float pixelsPerUnit, const ShapePose& pose, int column, int row)
{
    return SurfaceCache().Get(nullptr, TileKey(key, column, row), [&] {
        const ImagePart part{column * TilePixels, row * TilePixels, TilePixels, TilePixels};
        return MakePart(def, pixelsPerUnit, pose, part, ImagePart::All);
    });
}

} // namespace ShapeCache

} // namespace hk
