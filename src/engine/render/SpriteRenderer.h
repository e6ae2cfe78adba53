// SpriteRenderer: a procedural shape drawn at its object's pose. The shape is rasterised once into
// a cached antialiased texture (per shape, colours and resolution); `color` and `opacity` tint it
// when drawing, so tweens of colour and opacity never rasterise again.
#pragma once

#include "engine/render/Palette.h"
#include "engine/render/Renderable.h"
#include "engine/render/Shape.h"

namespace hk {

class SpriteRenderer : public Renderable {
public:
    ShapeKind shape = ShapeKind::Box;
    Vec2 size{1.0f, 1.0f};           // world units, before the object's scale
    float cornerRadius = 0.1f;       // roundedBox, world units
    std::vector<Vec2> points;        // polygon, world units around the centre
    int starPoints = 5;
    float innerRatio = 0.5f;
    ColorRef fill;                   // colour or palette name
    ColorRef outline = ColorRef(Color{0, 0, 0, 1});
    float outlineWidth = 0.0f;       // world units, inside the edge
    bool gradient = false;
    ColorRef gradientTo;
    float gradientAngle = 90.0f;     // degrees, fill -> gradientTo (90: bottom to top)
    ColorRef accent;                 // candy stripes and wrapper
    Color color = {1, 1, 1, 1};      // tint, multiplied when drawing
    float opacity = 1.0f;            // 0..1, multiplied with color's alpha
    bool flipX = false;
    bool flipY = false;
    Vec2 offset;                     // the shape's centre in the object's local space

    static void Reflect(Fields<SpriteRenderer>& f);

    // The shape with its palette colours resolved for the current theme.
    ShapeDef Def() const;
    void Draw(const DrawContext& ctx) const override;
    uint64_t StillSignature(const DrawContext& ctx) const override;
    int64_t PrepareAhead(const DrawContext& ctx) const override;

private:
    // What the software renderer puts on the screen for this sprite now.
    struct SoftwareBlit {
        bool shows = false;
        ShapeDef def;
        ShapePose pose;
        Vec2 at;   // screen pixels, the shape's centre
        Color tint;
    };
    SoftwareBlit PlanSoftware(const DrawContext& ctx) const;
    // How far the shape reaches from its centre, in its own units before scaling.
    float Reach() const;
    // Whether `b` is too big for one image and goes in tiles; `whole`: its image's pixels then.
    bool Tiled(const DrawContext& ctx, const SoftwareBlit& b, SDL_Point& whole) const;
};

} // namespace hk
