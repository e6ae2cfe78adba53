// RenderSystem: draws the world at the end of every frame. The screen is cleared to black (the
// bars outside the cameras' viewports), then each enabled camera, lowest depth first, clears its
// viewport and draws the renderers of its culling mask by sorting layer and order in layer; the
// debug drawing follows with the main camera; an active screen filter post-processes the whole.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Renderable.h"
#include "engine/render/ScreenFilterPass.h"

#include <SDL.h>
#include <cstdint>
#include <vector>

namespace hk {

class Camera;
class Renderable;

class RenderSystem : public EngineSystem {
public:
    static constexpr int SystemOrder = 1000; // after every other system's render step (UI draws above at a higher order)
    static constexpr Color BarColor = {0.0f, 0.0f, 0.0f, 1.0f};

    RenderSystem();
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The render system of the running game (the last one created), or null.
    static RenderSystem* Current();

    int Order() const override { return SystemOrder; }
    void AfterUpdate() override;
    void Render(float alpha) override;

    // Draws one frame into `renderer` (tools and tests call it directly).
    void RenderFrame(SDL_Renderer* renderer, float alpha);

    struct Stats {
        int cameras = 0;
        int drawn = 0;    // renderer draws, summed over cameras
        bool filtered = false;
    };
    const Stats& LastFrame() const { return stats; }

    // Frees the textures of the caches and the filter; the renderer must still be alive.
    void ReleaseResources();

    // While the world under the screen filter draws the same picture frame after frame, the filter
    // keeps the grain and band it had, so a still screen comes out exactly the same (windowed runs:
    // such frames need not be shown again). Off: the noise moves every frame.
    void SetHoldNoiseWhenStill(bool on) { holdNoiseWhenStill = on; }

    // A window's frames wait (up to MaxFramesWaited) for the shapes they draw to be rasterised on
    // workers, holding the last picture meanwhile, in place of one long frame that makes them all
    // (a level's start). Less than MinPixelsToWait missing (a ball turned to a new angle) is made
    // at once as it is drawn, so that moving things never hold the picture.
    static constexpr int MaxFramesWaited = 30;
    static constexpr int64_t MinPixelsToWait = 160 * 1024;
    void SetRasteriseAhead(bool on) { rasteriseAhead = on; }
    // The last frame drew nothing while its shapes were being made: it must not be shown.
    bool SkippedLastFrame() const { return skippedLastFrame; }

    // Whether the screen filter's grain moved in the last frame (the picture is new whatever it shows).
    bool NoiseMoved() const { return noiseMoved; }

    // Renderers the last frame took from the saved backdrop instead of drawing them.
    int RestoredLastFrame() const { return restoredLastFrame; }

private:
    // The first camera's leading renderers that look as they did the frame before (the sky, the
    // hills, the walls) are drawn once; the screen after them is kept and copied back in later
    // frames as long as they still look the same. Software renderer drawing to its window only.
    struct Backdrop {
        uint64_t frameKey = 0;             // screen, bars and the first camera's viewport and clear
        std::vector<uint64_t> signatures;  // of the renderers under it, in drawing order; empty: none
        std::vector<uint32_t> pixels;
    };
    struct BackdropPlan {
        size_t restore = 0;                // renderers the saved backdrop stands in for
        size_t saveBefore = SIZE_MAX;      // keep the screen once this many renderers are drawn
        bool changed = false;              // a renderer looks other than in the last frame
    };
    BackdropPlan PlanBackdrop(SDL_Renderer* r, SDL_Surface* target, size_t camera, bool covered, float alpha);
    void SaveBackdrop(SDL_Renderer* r, SDL_Surface* target, size_t count);
    bool ReadyToDraw(SDL_Renderer* r, float alpha);
    DrawContext Context(SDL_Renderer* r, const Camera& cam, float alpha, bool software) const;
    void DrawCamera(SDL_Renderer* r, const Camera& cam, float alpha, bool software, const BackdropPlan* plan, bool restored);
    void DrawDebug(SDL_Renderer* r, const Camera& cam);
    void EndCacheFrame();

    ScreenFilterPass filterPass;
    std::vector<Renderable*> sorted;
    std::vector<Camera*> cameras;
    std::vector<DebugDraw::LineItem> debugLines;
    std::vector<DebugDraw::CircleItem> debugCircles;
    Stats stats;
    bool cachesAdvanced = false; // the last frame drawn ended the caches' frame
    bool holdNoiseWhenStill = false;
    uint64_t lastWorldPicture = 0; // signature of the last frame's world under the filter
    Backdrop backdrop;
    std::vector<uint64_t> signatures, lastSignatures; // the first camera's renderers, this frame and the last
    int restoredLastFrame = 0;
    bool noiseMoved = false;
    bool rasteriseAhead = false;
    bool skippedLastFrame = false;
    int framesWaited = 0;
};

} // namespace hk
