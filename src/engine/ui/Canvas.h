// Canvas: the root of an interface drawn in screen space. It scales with the window: a reference
// resolution and a match between width and height pick the canvas units per pixel, as Unity's
// "scale with screen size" does. Each layout pass places every element beneath it, collects its
// graphics in drawing order and works out opacity and clipping.
//
// Views of content/ui/<name>.json listed in `views` are built beneath the canvas when it wakes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"

#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>

namespace hk {

class CanvasGroup;
class Graphic;
class RectTransform;
class View;

class Canvas : public Component {
public:
    Vec2 referenceResolution{1280, 720}; // pixels the layout is authored for
    // How the scale follows the screen: "matchWidthOrHeight" (by matchWidthOrHeight), "expand" (the
    // whole reference resolution always fits; the canvas grows on the longer side) or "shrink" (the
    // reference resolution always covers the screen; the canvas is cut on the longer side).
    std::string screenMatchMode = "matchWidthOrHeight";
    float matchWidthOrHeight = 0.5f;     // 0: follow the width, 1: the height, between: both (logarithmic)
    int sortingOrder = 0;                // higher draws on top and is hit first
    std::vector<std::string> views;      // content/ui/<name>.json, built beneath at wake-up

    static void Reflect(Fields<Canvas>& f);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Canvas units per pixel factor for a screen of `screen` pixels.
    float ScaleFactorFor(Vec2 screen) const;
    float ScaleFactor() const { return scaleFactor; }
    Vec2 Size() const { return size; }   // canvas units of the last layout

    // Places every element for a screen of `screen` pixels.
    void Layout(Vec2 screen);
    // Graphics of the last layout, in drawing order (back to front).
    const std::vector<Graphic*>& Graphics() const { return graphics; }
    void Draw(SDL_Renderer* renderer);

    // Whether rays reach graphics placed under `context` of the last layout: no view above is
    // hidden and no input group above blocks rays, by their switches as they are now.
    bool RaysReach(int context) const;

    // Enabled canvases, lowest sorting order first (drawing order). The list is reused: it holds
    // until the next call, so copy it to keep it across anything that may call this again.
    static const std::vector<Canvas*>& Sorted();
    // Grows with every layout pass; an element remembers the pass that placed it.
    uint64_t Pass() const { return pass; }

private:
    // Maps a point of an element's frame (canvas units) to the screen: offset + scale * point.
    struct Frame {
        Vec2 offset{};
        float scale = 1.0f;     // pixels per canvas unit, every scale included
        float baseScale = 1.0f; // without the passing scale of animations
    };
    struct Inherited {
        float alpha = 1.0f;
        bool clipped = false;
        Rect clip;
        int context = -1; // the nearest ray context above, -1: none
    };
    // An element with an input group or a view, and the nearest one above it: what a ray test
    // checks instead of searching every ancestor's components.
    struct RayContext {
        int parent = -1;
        const CanvasGroup* group = nullptr;
        const View* view = nullptr;
    };
    static int AddContext(std::vector<RayContext>& contexts, Inherited& inherited, const GameObject& object);
    void LayoutNode(GameObject& object, const Rect& parentRect, const Frame& parentFrame, const Inherited& inherited,
                    const Rect* driven);

    std::vector<Graphic*> graphics;
    std::vector<RayContext> contexts;
    float scaleFactor = 1.0f;
    Vec2 size{};
    uint64_t pass = 0;
    int order = 0;
};

} // namespace hk
