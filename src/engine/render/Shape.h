// Procedural shapes: the description of a filled, outlined, optionally gradient shape, its
// antialiased rasterisation, and the shared cache of shape textures drawn by sprites and the UI.
//
// Units are the caller's: world units for sprites, pixels for the UI (then pixelsPerUnit = 1).
// A shape is centred on its texture's centre; the texture is padded by PaddingPixels on each side
// so antialiased edges are never cut.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hk {

enum class ShapeKind {
    Circle,     // an ellipse when size.x != size.y
    Box,
    RoundedBox, // cornerRadius
    Capsule,    // a box with fully round ends along its longer side
    Polygon,    // points, any winding, may be concave; must not cross itself
    Candy,      // a wrapped sweet: round body with stripes in `accent`, twisted wrapper ends in `accent`
    Star,       // `points` ignored: starPoints tips, innerRatio of the outer radius between them
    Triangle,   // isosceles, tip up, filling size
};
NLOHMANN_JSON_SERIALIZE_ENUM(ShapeKind, {{ShapeKind::Circle, "circle"},
                                         {ShapeKind::Box, "box"},
                                         {ShapeKind::RoundedBox, "roundedBox"},
                                         {ShapeKind::Capsule, "capsule"},
                                         {ShapeKind::Polygon, "polygon"},
                                         {ShapeKind::Candy, "candy"},
                                         {ShapeKind::Star, "star"},
                                         {ShapeKind::Triangle, "triangle"}})

struct ShapeDef {
    ShapeKind kind = ShapeKind::Box;
    Vec2 size{1.0f, 1.0f};          // full width and height, units
    float cornerRadius = 0.0f;      // RoundedBox, units (clamped to half the shorter side)
    std::vector<Vec2> points;       // Polygon vertices, units, relative to the centre
    int starPoints = 5;             // Star
    float innerRatio = 0.5f;        // Star: inner radius over outer radius
    Color fill = {1, 1, 1, 1};
    Color outline = {0, 0, 0, 1};
    float outlineWidth = 0.0f;      // units, drawn inside the edge; 0: none
    bool gradient = false;          // linear gradient from `fill` to `gradientTo`
    Color gradientTo = {1, 1, 1, 1};
    float gradientAngle = 90.0f;    // degrees, direction from fill to gradientTo (90: bottom to top)
    Color accent = {1, 1, 1, 1};    // Candy stripes and wrapper

    bool operator==(const ShapeDef&) const = default;
};

// How the shape is placed when it is rasterised already turned and scaled (the software renderer
// blits such textures 1:1, which is much faster and smoother than turning them while drawing).
struct ShapePose {
    float rotation = 0.0f;    // degrees, counter-clockwise
    Vec2 scale{1.0f, 1.0f};   // a negative x mirrors (flipX)
    bool operator==(const ShapePose&) const = default;
};

// RGBA pixels of a rasterised shape, straight (not premultiplied) alpha. Transparent pixels
// carry the colour of the nearest edge so bilinear filtering never darkens the rim.
struct ShapeImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0xAARRGGBB, rows top to bottom
    Vec2 size;                    // units covered by the image, padding included
    int wholeWidth = 0;           // the whole image's pixels, when this is a part of it
    int wholeHeight = 0;
};

// A rectangle of an image's pixels.
struct ImagePart {
    int x = 0, y = 0, width = 0, height = 0;
    static constexpr int All = 1 << 30;
    static const ImagePart Whole;
};
inline constexpr ImagePart ImagePart::Whole{0, 0, ImagePart::All, ImagePart::All};

constexpr int PaddingPixels = 2;
constexpr int MaxShapeTexturePixels = 2048; // larger shapes are rasterised at a lower resolution

// Signed distance from `p` (units, shape centre at the origin, y up) to the shape's edge:
// negative inside. Exact for most kinds, a close bound for ellipses.
float ShapeDistance(const ShapeDef& def, Vec2 p);

// Rasterises with analytic coverage: each pixel's alpha is the fraction of it inside the edge.
// The image is centred on the shape's centre in every pose.
ShapeImage RasteriseShape(const ShapeDef& def, float pixelsPerUnit, const ShapePose& pose = {});
// Only `part` of the image (clipped to it), each pixel as in the whole one; `longestPixels`: the
// longest side past which the shape is rasterised coarser. An empty part gives the whole size alone.
ShapeImage RasteriseShapePart(const ShapeDef& def, float pixelsPerUnit, const ShapePose& pose, ImagePart part, int longestPixels);

// Shared cache of shape textures, keyed by every field of the shape and the resolution.
namespace ShapeCache {

// The texture of `def` at `pixelsPerUnit` in `pose`, rasterised on first use. Its `size` is in units.
const CachedTexture& Get(SDL_Renderer* renderer, const ShapeDef& def, float pixelsPerUnit, const ShapePose& pose = {});
TextureCache& Cache();
// The same as a run-length coded surface, for blitting straight to a software target.
const CachedTexture& GetSurface(const ShapeDef& def, float pixelsPerUnit, const ShapePose& pose);
// A shape larger than one image is blitted 1:1 from tiles of TilePixels square, each made when
// it first shows: the tile (column, row) of its image, under the shape's `key`.
constexpr int TilePixels = 256;
const CachedTexture& GetSurfaceTile(const std::string& key, const ShapeDef& def, float pixelsPerUnit, const ShapePose& pose, int column, int row);
std::string TileKey(const std::string& key, int column, int row);
// A surface of `image`'s pixels, as the surface cache keeps them (null for an empty image).
MadeSurface SurfaceFromImage(const ShapeImage& image);
TextureCache& SurfaceCache();
// Counts the images made under `key` (texture and surface) as drawn this frame.
void Touch(const std::string& key);
// A key naming every field of `def`, the resolution and the pose (exposed for tests).
std::string Key(const ShapeDef& def, float pixelsPerUnit, const ShapePose& pose = {});

} // namespace ShapeCache

} // namespace hk
