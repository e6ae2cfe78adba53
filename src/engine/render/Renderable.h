// Renderable: the base of everything a camera draws in the world (sprites, lines, texts). It
// carries the sorting layer and order in layer, and lists itself for the render layer while enabled.
//
// Drawing reads state and never changes it. Poses come from RenderPose, which follows moving
// physics bodies between their steps so motion is smooth at any frame rate.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"

#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>

namespace hk {

class Camera;

// A world pose as drawn.
struct DrawPose {
    Vec2 position;
    float rotation = 0.0f; // degrees, counter-clockwise
    Vec2 scale{1.0f, 1.0f};
};

// What one camera's pass gives each renderer.
struct DrawContext {
    SDL_Renderer* renderer = nullptr;
    const Camera* camera = nullptr;
    Rect viewport;              // the camera's viewport, screen pixels (top-left origin)
    Vec2 cameraPosition;        // world
    float pixelsPerUnit = 1.0f; // screen pixels per world unit
    bool software = false;      // software renderer: blit textures rasterised in pose, 1:1
    SDL_Surface* target = nullptr; // the software renderer's own pixels, when they can be reached
    float alpha = 1.0f;         // 0..1 between the last two physics steps

    Vec2 ToScreen(Vec2 world) const
    {
        return {viewport.x + viewport.width * 0.5f + (world.x - cameraPosition.x) * pixelsPerUnit,
                viewport.y + viewport.height * 0.5f - (world.y - cameraPosition.y) * pixelsPerUnit};
    }
    // Whether a circle (world centre, radius) can touch the viewport.
    bool MayShow(Vec2 world, float radius) const;
};

// The pose of `t` as drawn `alpha` of the way between the last two physics steps: an object on
// (or under) an interpolating Rigidbody2D is drawn where that body stood at that moment.
DrawPose RenderPose(const Transform& t, float alpha);

class Renderable : public Component {
public:
    std::string sortingLayer = "Default"; // a name of content/project.json "sortingLayers"
    int orderInLayer = 0;                 // higher draws later (in front) within the layer

    virtual void Draw(const DrawContext& ctx) const = 0;
    // A signature of what Draw would put on the screen now: the same signature, the same pixels
    // over the same picture. 0: not known (a renderer that cannot tell is drawn every frame).
    virtual uint64_t StillSignature(const DrawContext&) const { return 0; }
    // Asks for what Draw will need to be made ahead (RasteriseAhead); the pixels of it still being
    // made (at most), 0 when it is ready.
    virtual int64_t PrepareAhead(const DrawContext&) const { return 0; }

    // Position of sortingLayer among the project's layers; unknown names sort as the first layer
    // (and are reported once).
    int SortingLayerIndex() const;
    // Increases with every enable: ties in layer and order draw in the order they appeared.
    uint64_t Serial() const { return serial; }
    // Art of no body: neither its object nor any parent has a collider or a rigid body (a bush, a
    // cloud, a sign). Within a sorting layer it always draws behind the art of bodies, whatever
    // its order in layer, so scenery never hides a moving ball. Known from when it was enabled.
    bool Scenery() const { return scenery; }

    // Every enabled renderer, unordered.
    static const std::vector<Renderable*>& All();

    void OnEnable() final;
    void OnDisable() final;

protected:
    template <class T>
    static void ReflectRenderable(Fields<T>& f)
    {
        f.template Field<std::string>("sortingLayer", &T::sortingLayer);
        f.template Field<int>("orderInLayer", &T::orderInLayer);
    }

private:
    uint64_t serial = 0;
    bool scenery = false;
    mutable std::string cachedLayerName;
    mutable int cachedLayerIndex = -1;
};

// The drawing order: by sorting layer; within a layer scenery first, then by order in layer, then
// first enabled first.
bool DrawsBefore(const Renderable& a, const Renderable& b);

// Helpers shared by the renderers.
constexpr uint64_t SignatureSeed = 0xcbf29ce484222325ull;
// Folds `bytes` into the signature `h` (FNV-1a; never 0).
uint64_t SignatureOf(uint64_t h, const void* bytes, size_t count);
SDL_Color ToSDL(Color c);
// Draws `texture` as a quad: `corners` in screen pixels (top-left, top-right, bottom-right,
// bottom-left), texture coordinates u0..u1 / v0..v1, multiplied by `tint`.
void DrawTexturedQuad(SDL_Renderer* r, SDL_Texture* texture, const Vec2 corners[4], Color tint,
                      float u0 = 0.0f, float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f);
// Blits `texture` unscaled with its centre at `centre` (rounded to whole pixels), tinted.
void BlitCentred(SDL_Renderer* r, SDL_Texture* texture, int width, int height, Vec2 centre, Color tint);

} // namespace hk
