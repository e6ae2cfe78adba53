// LineRaster: the software renderer's own rasteriser for thick antialiased lines. SDL's software
// renderer fills every blended triangle through a temporary surface the size of its bounding box,
// so a long line of a few hundred thin triangles costs milliseconds; here a line is rasterised a
// segment at a time into a canvas, and the covered pixels are blended straight into the window's
// pixels or, when drawing into a texture, sent through one streaming texture.
#pragma once

#include "engine/core/Math.h"

#include <SDL.h>
#include <cstddef>
#include <span>

namespace hk {

// One stretch of a line between two of its points: the four outer corners of its strip (mitred
// at the joins, screen pixels) and its coverage profile at either end.
struct LineSegment {
    Vec2 corner[4];
    Vec2 from, to;         // the centre line
    float inner[2], outer[2];
    SDL_Color colour[2];   // at full coverage, alpha included
};

// Rasterises `segments` and the triangles of `vertices` / `indices` from index `capsFrom` on (the
// round caps), clipped to the renderer's clip, then blends only the covered pixels into `target`
// (the software renderer's own pixels), or without one draws them into the renderer's target.
void RasteriseLine(SDL_Renderer* r, SDL_Surface* target, std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                   std::span<const LineSegment> segments, size_t capsFrom);

// Frees the streaming texture lines are drawn through into textures.
void ReleaseLineRaster();

} // namespace hk
