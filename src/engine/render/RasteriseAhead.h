// RasteriseAhead: shape images made on worker threads before they are first drawn, so that a
// level's first frame only blits. The render system asks for what a frame will draw; while
// anything is still being made, a window holds its last picture for a few frames instead of
// drawing (and rasterising) everything in one long frame. Only the software renderer's surfaces
// are made ahead (the shape surface cache); textures belong to the renderer and its thread.
#pragma once

#include "engine/render/Shape.h"

#include <string>

namespace hk::RasteriseAhead {

// True when the shape surface cache holds `key`. Otherwise a worker is asked to rasterise
// `part` of the shape (as RasteriseShapePart does; once however often this is asked) and false.
bool Ensure(const std::string& key, const ShapeDef& def, float pixelsPerUnit, const ShapePose& pose, ImagePart part,
            int longestPixels);

// Puts the images finished since the last call into the shape surface cache (the main thread).
// With a software target, each is also coded for blitting to it now (SDL codes a surface on its
// first blit) by blitting one of its pixels to the target's corner: call it only before a frame
// that draws over every pixel.
void Collect(SDL_Renderer* renderer = nullptr, SDL_Surface* target = nullptr);

// Requests not collected yet.
int Pending();

} // namespace hk::RasteriseAhead
