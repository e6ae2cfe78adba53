// Image: a flat colour or a procedural shape (rounded box, circle, capsule, star, ...) filling
// its element, drawn from the shared shape texture cache.
//
// Lengths are canvas units; shapes are rasterised at the element's size in pixels (without the
// passing scale of animations), so they stay sharp at any window size. One-colour shapes are
// rasterised white and tinted while drawing, so colour fades never rasterise again; except on the
// software renderer, where a tinted copy takes SDL's slow per-pixel path and costs several times
// a plain blended one, so there the colour is rasterised into the shape.
#pragma once

#include "engine/render/Shape.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace hk {

class Image : public Graphic {
public:
    // "none" (a plain rectangle), "box", "roundedBox", "circle", "capsule", "star", "triangle", "candy".
    std::string shape = "none";
    float cornerRadius = 0.0f;     // roundedBox, canvas units
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0.0f;     // canvas units, inside the edge
    bool gradient = false;         // from `color` to `gradientTo`
    Color gradientTo{1, 1, 1, 1};
    float gradientAngle = 90.0f;   // degrees; 90 runs from the bottom up to the top
    Color accent{1, 1, 1, 1};      // candy stripes
    int starPoints = 5;
    float innerRatio = 0.5f;       // star: inner over outer radius
    bool preserveAspect = false;   // keep the shape square (circles stay round in wide elements)

    static void Reflect(Fields<Image>& f);
    void Awake() override;
    void Draw(SDL_Renderer* renderer) override;
    bool Raycast(Vec2 screen) const override;
    // Whether `screen` (pixels) lies inside the drawn shape of the last layout; a plain rectangle
    // or a shape without a simple outline (star, triangle, candy) counts its whole rectangle.
    bool ShapeContains(Vec2 screen) const;
    // The corner radius in pixels that the shape's outline follows (a circle's and capsule's half
    // of their short side), for rings drawn around it; negative: not a rounded shape.
    float OutlineRadiusPixels() const;
    ShapeKind Kind() const { return kind; }
    bool HasShape() const { return hasShape; }

    // The shape as rasterised for `pixelSize` (pixels); false for "none". `tinted`: rasterised
    // white, its colour applied while drawing; `bakeColour` asks for the colour in the shape.
    bool ShapeFor(Vec2 pixelSize, float pixelsPerUnit, ShapeDef& def, bool& tinted, bool bakeColour = false) const;

private:
    static bool DrawOpaqueInside(SDL_Renderer* renderer, const CachedTexture& t, const ShapeDef& def, SDL_FRect dst, Color inside);

    bool hasShape = false;
    ShapeKind kind = ShapeKind::Box;
};

} // namespace hk
