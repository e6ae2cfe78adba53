// ScreenFilterPass: runs the screen filter. The frame is drawn into a texture; the pass then puts
// it on the screen through the filter.
//
// Accelerated renderers: a warped grid mesh gives the curvature; three additive passes tinted
// red, green and blue, each slightly offset, give the chromatic aberration; a multiplied overlay
// gives scanlines and vignette; a tiled grain texture and a soft band are added on top.
// The software renderer: the same picture in one pass over the pixels with tables made once per
// screen size (blending three full-screen passes in software costs far more than a frame).
#pragma once

#include "engine/render/ScreenFilter.h"

#include <SDL.h>
#include <cstdint>
#include <vector>

namespace hk {

class ScreenFilterPass {
public:
    ScreenFilterPass() = default;
    ~ScreenFilterPass();
    ScreenFilterPass(const ScreenFilterPass&) = delete;
    ScreenFilterPass& operator=(const ScreenFilterPass&) = delete;

    // Redirects drawing into the frame texture (w x h pixels). False when the renderer cannot
    // draw into textures: then draw to the screen and skip End. `clear`: the frame starts black;
    // without it, drawing straight on the screen's pixels finds them as they were (the caller
    // covers every one itself).
    bool Begin(SDL_Renderer* r, int w, int h, bool clear = true);
    // Puts the frame on the screen through the filter. `time`: seconds, drives grain and band.
    // `holdNoise`: the grain and band of the last frame instead (the same frame comes out the same).
    void End(SDL_Renderer* r, const ScreenFilterSettings& s, double time, bool holdNoise = false);
    // Frees the textures; the renderer must still be alive.
    void Release();

private:
    void Prepare(SDL_Renderer* r, const ScreenFilterSettings& s, bool software);
    void EndAccelerated(SDL_Renderer* r, const ScreenFilterSettings& s, double time, uint32_t seed);
    void EndSoftware(SDL_Renderer* r, const ScreenFilterSettings& s, double time, uint32_t seed);

    SDL_Renderer* owner = nullptr;
    SDL_Texture* frame = nullptr;
    int width = 0;
    int height = 0;

    // Made for one size and one set of settings.
    bool prepared = false;
    ScreenFilterSettings preparedFor;
    uint32_t frameCount = 0;
    uint32_t lastSeed = 0;   // the grain and band time of the last frame
    double lastTime = 0.0;

    // Accelerated path.
    std::vector<SDL_Vertex> mesh;
    std::vector<Vec2> meshSource; // each vertex's source point, centred -1..1
    std::vector<int> meshIndices;
    SDL_Texture* overlay = nullptr;
    SDL_Texture* grain = nullptr;

    // Software path.
    std::vector<int32_t> readGreen;         // source pixel per output pixel (0 off the tube)
    std::vector<int16_t> redShift, blueShift; // red's and blue's source pixel minus green's
    std::vector<uint16_t> shade;                       // 256 = full brightness
    std::vector<int16_t> grainTable;
    std::vector<uint32_t> source;
    std::vector<uint32_t> gathered; // one row's source pixels, reused
    SDL_Texture* output = nullptr;
    SDL_Surface* direct = nullptr; // the screen's own pixels: drawn there and filtered in place
};

} // namespace hk
