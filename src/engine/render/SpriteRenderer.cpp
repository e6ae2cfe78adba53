#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/RasteriseAhead.h"
#include "engine/render/Shape.h"
#include "engine/render/SoftwareTarget.h"

#include <cmath>

namespace hk {

namespace {

// Software drawing rasterises each pose; these steps bound how many poses a shape has.
constexpr float RimStepPixels = 0.75f; // how far the rim may jump between two angles
constexpr int MinTurnSteps = 48;       // angles in a full turn, for the smallest shapes
constexpr int MaxTurnSteps = 360;      // and for the largest
constexpr float ScaleStep = 1.0f / 64.0f;

// Degrees between the angles a shape of `radiusPixels` is rasterised at: small shapes need few.
float TurnStep(float radiusPixels)
{
    int steps = static_cast<int>(std::ceil(2.0f * Pi * radiusPixels / RimStepPixels));
    return 360.0f / static_cast<float>(std::clamp(steps, MinTurnSteps, MaxTurnSteps));
}

float Quantise(float v, float step) { return std::round(v / step) * step; }

// Rotation changes nothing for a plain circle: one texture serves every angle.
bool RotationInvariant(const ShapeDef& d)
{
    return d.kind == ShapeKind::Circle && d.size.x == d.size.y && !d.gradient;
}

// Whether the image covers its area 1:1; a shape too big for one image is rasterised coarser.
bool Fits(const CachedTexture& t, float pixelsPerUnit)
{
    return std::fabs(t.size.x * pixelsPerUnit - static_cast<float>(t.width)) <= 1.0f &&
           std::fabs(t.size.y * pixelsPerUnit - static_cast<float>(t.height)) <= 1.0f;
}

// Calls visit(column, row, corner) for each tile of a tiled shape's image (`whole` pixels, centred
// on `at`) that meets the viewport.
template <class Visit>
void ForEachTileShown(const DrawContext& ctx, Vec2 at, SDL_Point whole, Visit&& visit)
{
    const SDL_Point corner{static_cast<int>(std::lround(at.x - whole.x * 0.5f)), static_cast<int>(std::lround(at.y - whole.y * 0.5f))};
    const int left = static_cast<int>(std::floor(ctx.viewport.x)), top = static_cast<int>(std::floor(ctx.viewport.y));
    const int right = static_cast<int>(std::ceil(ctx.viewport.x + ctx.viewport.width));
    const int bottom = static_cast<int>(std::ceil(ctx.viewport.y + ctx.viewport.height));
    const int tile = ShapeCache::TilePixels;
    for (int row = 0; row * tile < whole.y; ++row) {
        const int y = corner.y + row * tile;
        if (y >= bottom || y + tile <= top) continue;
        for (int column = 0; column * tile < whole.x; ++column) {
            const int x = corner.x + column * tile;
            if (x >= right || x + tile <= left) continue;
            visit(column, row, SDL_Point{x, y});
        }
    }
}

} // namespace

void SpriteRenderer::Reflect(Fields<SpriteRenderer>& f)
{
    ReflectRenderable(f);
    f.Field("shape", &SpriteRenderer::shape);
    f.Field("size", &SpriteRenderer::size);
    f.Field("cornerRadius", &SpriteRenderer::cornerRadius);
    f.Field("points", &SpriteRenderer::points);
    f.Field("starPoints", &SpriteRenderer::starPoints);
    f.Field("innerRatio", &SpriteRenderer::innerRatio);
    f.Field("fill", &SpriteRenderer::fill);
    f.Field("outline", &SpriteRenderer::outline);
    f.Field("outlineWidth", &SpriteRenderer::outlineWidth);
    f.Field("gradient", &SpriteRenderer::gradient);
    f.Field("gradientTo", &SpriteRenderer::gradientTo);
    f.Field("gradientAngle", &SpriteRenderer::gradientAngle);
    f.Field("accent", &SpriteRenderer::accent);
    f.Field("color", &SpriteRenderer::color);
    f.Field("opacity", &SpriteRenderer::opacity);
    f.Field("flipX", &SpriteRenderer::flipX);
    f.Field("flipY", &SpriteRenderer::flipY);
    f.Field("offset", &SpriteRenderer::offset);
}

ShapeDef SpriteRenderer::Def() const
{
    ShapeDef d;
    d.kind = shape;
    d.size = size;
    d.cornerRadius = cornerRadius;
    d.points = points;
    d.starPoints = starPoints;
    d.innerRatio = innerRatio;
    d.fill = fill.Resolve();
    d.outline = outline.Resolve();
    d.outlineWidth = outlineWidth;
    d.gradient = gradient;
    d.gradientTo = gradient ? gradientTo.Resolve() : Color{};
    d.gradientAngle = gradient ? gradientAngle : 0.0f;
    d.accent = shape == ShapeKind::Candy ? accent.Resolve() : Color{};
    return d;
}

float SpriteRenderer::Reach() const
{
    float reach = size.Length() * 0.5f;
    for (Vec2 p : points) reach = std::max(reach, p.Length());
    return reach;
}

SpriteRenderer::SoftwareBlit SpriteRenderer::PlanSoftware(const DrawContext& ctx) const
{
    SoftwareBlit b;
    b.tint = color;
    b.tint.a *= opacity;
    if (b.tint.a <= 0.0f) return b;
    DrawPose pose = RenderPose(transform(), ctx.alpha);
    Vec2 scale{pose.scale.x * (flipX ? -1.0f : 1.0f), pose.scale.y * (flipY ? -1.0f : 1.0f)};
    Vec2 centre = pose.position + Rotate({offset.x * pose.scale.x, offset.y * pose.scale.y}, pose.rotation);
    const float reach = Reach();
    const float grow = std::max(std::abs(scale.x), std::abs(scale.y));
    if (!ctx.MayShow(centre, reach * grow)) return b;
    b.def = Def();
    float turn = Quantise(pose.rotation, TurnStep(reach * ctx.pixelsPerUnit * grow));
    turn -= 360.0f * std::floor(turn / 360.0f); // one texture per angle, however many turns
    b.pose.rotation = RotationInvariant(b.def) ? 0.0f : turn;
    b.pose.scale = {Quantise(scale.x, ScaleStep), Quantise(scale.y, ScaleStep)};
    if (b.pose.scale.x == 0.0f || b.pose.scale.y == 0.0f) return b;
    b.at = ctx.ToScreen(centre);
    b.shows = true;
    return b;
}

bool SpriteRenderer::Tiled(const DrawContext& ctx, const SoftwareBlit& b, SDL_Point& whole) const
{
    if (!ctx.target || b.tint != Color{1, 1, 1, 1}) return false;
    // The reach bounds the turned shape: most shapes fit without measuring.
    const float reach = Reach();
    const float grow = std::max(std::abs(b.pose.scale.x), std::abs(b.pose.scale.y));
    if (2.0f * reach * grow * ctx.pixelsPerUnit + 2 * PaddingPixels + 2 <= MaxShapeTexturePixels) return false;
    const ShapeImage measured = RasteriseShapePart(b.def, ctx.pixelsPerUnit, b.pose, ImagePart{}, ImagePart::All);
    whole = {measured.wholeWidth, measured.wholeHeight};
    return std::max(whole.x, whole.y) > MaxShapeTexturePixels;
}

uint64_t SpriteRenderer::StillSignature(const DrawContext& ctx) const
{
    if (!ctx.software) return 0;
    const SoftwareBlit b = PlanSoftware(ctx);
    if (!b.shows) return SignatureOf(SignatureSeed, "nothing", 7);
    const std::string key = ShapeCache::Key(b.def, ctx.pixelsPerUnit, b.pose);
    // A saved picture may stand in for drawing it: its images must not be let go meanwhile.
    ShapeCache::Touch(key);
    if (SDL_Point whole{}; Tiled(ctx, b, whole)) {
        ForEachTileShown(ctx, b.at, whole, [&](int column, int row, SDL_Point) { ShapeCache::Touch(ShapeCache::TileKey(key, column, row)); });
    }
    uint64_t h = SignatureOf(SignatureSeed, key.data(), key.size());
    h = SignatureOf(h, &b.at, sizeof(b.at));
    return SignatureOf(h, &b.tint, sizeof(b.tint));
}

int64_t SpriteRenderer::PrepareAhead(const DrawContext& ctx) const
{
    if (!ctx.software || !ctx.target) return 0;
    const SoftwareBlit b = PlanSoftware(ctx);
    if (!b.shows || b.tint != Color{1, 1, 1, 1}) return 0; // tinted: a texture, made when drawn
    const std::string key = ShapeCache::Key(b.def, ctx.pixelsPerUnit, b.pose);
    SDL_Point whole{};
    if (!Tiled(ctx, b, whole)) {
        if (RasteriseAhead::Ensure(key, b.def, ctx.pixelsPerUnit, b.pose, ImagePart::Whole, MaxShapeTexturePixels)) return 0;
        // The reach bounds the image.
        const float side = std::min(2.0f * Reach() * std::max(std::abs(b.pose.scale.x), std::abs(b.pose.scale.y)) * ctx.pixelsPerUnit,
                                    static_cast<float>(MaxShapeTexturePixels)) + 2 * PaddingPixels;
        return static_cast<int64_t>(side * side);
    }
    int64_t missing = 0;
    ForEachTileShown(ctx, b.at, whole, [&](int column, int row, SDL_Point) {
        const ImagePart part{column * ShapeCache::TilePixels, row * ShapeCache::TilePixels, ShapeCache::TilePixels, ShapeCache::TilePixels};
        if (!RasteriseAhead::Ensure(ShapeCache::TileKey(key, column, row), b.def, ctx.pixelsPerUnit, b.pose, part, ImagePart::All)) {
            missing += int64_t{ShapeCache::TilePixels} * ShapeCache::TilePixels;
        }
    });
    return missing;
}

void SpriteRenderer::Draw(const DrawContext& ctx) const
{
    if (ctx.software) {
        const SoftwareBlit b = PlanSoftware(ctx);
        if (!b.shows) return;
        // A shape larger than one image: 1:1 from the tiles that show, each made when first seen.
        if (SDL_Point whole{}; Tiled(ctx, b, whole)) {
            const std::string key = ShapeCache::Key(b.def, ctx.pixelsPerUnit, b.pose);
            ForEachTileShown(ctx, b.at, whole, [&](int column, int row, SDL_Point corner) {
                const CachedTexture& tile = ShapeCache::GetSurfaceTile(key, b.def, ctx.pixelsPerUnit, b.pose, column, row);
                if (tile.surface) BlitToTarget(ctx.renderer, ctx.target, tile.surface, corner);
            });
            return;
        }
        // Untinted sprites go straight to the screen's pixels when they can: by far the most.
        if (ctx.target && b.tint == Color{1, 1, 1, 1}) {
            const CachedTexture& s = ShapeCache::GetSurface(b.def, ctx.pixelsPerUnit, b.pose);
            if (s.surface && Fits(s, ctx.pixelsPerUnit)) {
                SDL_Point corner{static_cast<int>(std::lround(b.at.x - s.width * 0.5f)), static_cast<int>(std::lround(b.at.y - s.height * 0.5f))};
                BlitToTarget(ctx.renderer, ctx.target, s.surface, corner);
                return;
            }
        }
        const CachedTexture& t = ShapeCache::Get(ctx.renderer, b.def, ctx.pixelsPerUnit, b.pose);
        if (!t.texture) return;
        // 1:1, except for a shape too big for one texture: rasterised coarser, it is stretched back.
        int w = t.width, h = t.height;
        if (!Fits(t, ctx.pixelsPerUnit)) {
            w = static_cast<int>(std::lround(t.size.x * ctx.pixelsPerUnit));
            h = static_cast<int>(std::lround(t.size.y * ctx.pixelsPerUnit));
        }
        BlitCentred(ctx.renderer, t.texture, w, h, b.at, b.tint);
        return;
    }
    Color tint = color;
    tint.a *= opacity;
    if (tint.a <= 0.0f) return;
    DrawPose pose = RenderPose(transform(), ctx.alpha);
    Vec2 scale{pose.scale.x * (flipX ? -1.0f : 1.0f), pose.scale.y * (flipY ? -1.0f : 1.0f)};
    Vec2 centre = pose.position + Rotate({offset.x * pose.scale.x, offset.y * pose.scale.y}, pose.rotation);
    const float reach = Reach();
    if (!ctx.MayShow(centre, reach * std::max(std::abs(scale.x), std::abs(scale.y)))) return;

    // Accelerated: one texture per shape, turned and scaled by the GPU; enlarged shapes get a
    // finer texture so they stay sharp.
    ShapeDef def = Def();
    float grow = std::max({std::abs(scale.x), std::abs(scale.y), 1.0f});
    float ppu = ctx.pixelsPerUnit * std::exp2(std::ceil(std::log2(grow)));
    const CachedTexture& t = ShapeCache::Get(ctx.renderer, def, ppu);
    if (!t.texture) return;
    Vec2 half = t.size * 0.5f;
    const Vec2 local[4] = {{-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}, {-half.x, -half.y}};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 w = centre + Rotate({local[i].x * scale.x, local[i].y * scale.y}, pose.rotation);
        corners[i] = ctx.ToScreen(w);
    }
    DrawTexturedQuad(ctx.renderer, t.texture, corners, tint);
}

HK_REGISTER_COMPONENT(SpriteRenderer);

} // namespace hk
