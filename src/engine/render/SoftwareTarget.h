// SoftwareTarget: the window's own pixels under SDL's software renderer.
//
// SDL's software renderer blends every texel of every texture through a generic loop and takes
// each line through a texture upload; on a busy 1280x720 frame that is most of the time. Where it
// draws straight to its window, the engine reaches the same pixels itself: sprites are blitted
// from run-length coded surfaces (opaque runs copied, clear runs skipped), lines are blended only
// where they cover, and the screen filter is written in place. What the renderer has queued is
// flushed first, so everything lands in the order it was drawn.
#pragma once

#include <SDL.h>
#include <cstdint>
#include <vector>

namespace hk {

// The surface `renderer` draws into when it is the software renderer drawing to its window, at
// scale 1 over the whole window, in a 32-bit xRGB format; null otherwise (draw through SDL).
SDL_Surface* SoftwareTarget(SDL_Renderer* renderer);

// The renderer's clip rectangle within its output, in pixels (the whole output when it has none).
SDL_Rect RendererClip(SDL_Renderer* renderer);

// Fills `area` of the target with `color`, after what the renderer has queued. By hand: SDL fills
// with streaming stores, which leave the frame out of the cache, and every sprite and line drawn
// over it afterwards would wait for memory.
void FillTarget(SDL_Renderer* renderer, SDL_Surface* target, const SDL_Rect& area, SDL_Color color);

// A 64-bit signature of the target's pixels after what the renderer has queued, to tell a frame
// from the one before; 0 when there is no software target to read.
uint64_t PictureSignature(SDL_Renderer* renderer);

// Copies the whole target, after what the renderer has queued, into `pixels` (rows packed), and back.
void SaveTarget(SDL_Renderer* renderer, SDL_Surface* target, std::vector<uint32_t>& pixels);
void RestoreTarget(SDL_Renderer* renderer, SDL_Surface* target, const std::vector<uint32_t>& pixels);

// Blits `image` (blending by its alpha) to `at` on the target, within the renderer's clip,
// after what the renderer has queued.
void BlitToTarget(SDL_Renderer* renderer, SDL_Surface* target, SDL_Surface* image, SDL_Point at);

} // namespace hk
