#include "engine/render/LineRaster.h"

#include "engine/render/RendererInfo.h"
#include "engine/render/SoftwareTarget.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace hk {

namespace {

struct LineCanvas {
    SDL_Renderer* owner = nullptr;
    SDL_Texture* texture = nullptr; // for drawing into textures; grown as needed
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0xAARRGGBB, straight alpha, rows of the line's box; kept clear
    // The pixels covered so far, (y << 16) | x, so that only they are blended and cleared again.
    // Sized to the canvas: a pixel is listed once.
    std::vector<uint32_t> touched;
    size_t touchedCount = 0;
    std::vector<uint32_t> byRow;    // the same in row order: the screen's pixels are then read in order
    std::vector<uint32_t> rowStart; // where each row begins in byRow
};

LineCanvas& SoftwareCanvas()
{
    static LineCanvas canvas;
    return canvas;
}

// Puts one pixel of coverage `alpha` and colour r, g, b (0..255, rounded here) into the canvas row;
// overlaps keep the more opaque pixel, and a pixel covered for the first time is listed.
inline void Keep(LineCanvas& canvas, uint32_t* row, int x, int y, float alpha, float r, float g, float b)
{
    const uint32_t al = std::min(static_cast<uint32_t>(alpha + 0.5f), 255u);
    const uint32_t mixed = (al << 24) | (std::min(static_cast<uint32_t>(r + 0.5f), 255u) << 16) |
                           (std::min(static_cast<uint32_t>(g + 0.5f), 255u) << 8) | std::min(static_cast<uint32_t>(b + 0.5f), 255u);
    // Selects, not branches: the rim's alternating winners mispredict otherwise.
    const uint32_t old = row[x];
    const bool wins = al > (old >> 24);
    row[x] = wins ? mixed : old;
    canvas.touched[canvas.touchedCount] = (static_cast<uint32_t>(y) << 16) | static_cast<uint32_t>(x);
    canvas.touchedCount += wins && old == 0;
}

// Fills one triangle of the mesh into `px` (w x h, `origin` its top-left in screen pixels): every
// pixel whose centre lies inside, colours interpolated; overlaps keep the more opaque pixel.
void FillTriangle(LineCanvas& canvas, int w, int h, Vec2 origin, const SDL_Vertex& va, const SDL_Vertex& vb, const SDL_Vertex& vc)
{
    std::vector<uint32_t>& px = canvas.pixels;
    const Vec2 p[3] = {Vec2{va.position.x, va.position.y} - origin, Vec2{vb.position.x, vb.position.y} - origin,
                       Vec2{vc.position.x, vc.position.y} - origin};
    const SDL_Color col[3] = {va.color, vb.color, vc.color};
    const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (std::fabs(area) < 1e-6f) return;
    const float sign = area > 0.0f ? 1.0f : -1.0f;
    const float inv = 1.0f / std::fabs(area);
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
    const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
    const float xMin = std::max(0.0f, std::min({p[0].x, p[1].x, p[2].x}));
    const float xMax = std::min(static_cast<float>(w), std::max({p[0].x, p[1].x, p[2].x}));
    // Edge k runs opposite vertex k; its function, positive inside, is a*x + b on a row, with b
    // growing by `step` a row. Where it crosses the row bounds the span from one side.
    float a[3], b[3], step[3], invA[3];
    for (int k = 0; k < 3; ++k) {
        const Vec2 i = p[(k + 1) % 3], j = p[(k + 2) % 3];
        a[k] = -(j.y - i.y) * sign;
        step[k] = (j.x - i.x) * sign;
        b[k] = ((j.x - i.x) * (static_cast<float>(y0) + 0.5f - i.y) + (j.y - i.y) * i.x) * sign;
        invA[k] = a[k] != 0.0f ? 1.0f / a[k] : 0.0f;
    }
    for (int y = y0; y <= y1; ++y) {
        float lo = xMin, hi = xMax;
        bool empty = false;
        for (int k = 0; k < 3; ++k) {
            if (a[k] > 0.0f) {
                lo = std::max(lo, -b[k] * invA[k]);
            } else if (a[k] < 0.0f) {
                hi = std::min(hi, -b[k] * invA[k]);
            } else if (b[k] < 0.0f) {
                empty = true;
            }
        }
        float rowB[3] = {b[0], b[1], b[2]};
        for (int k = 0; k < 3; ++k) b[k] += step[k];
        if (empty) continue;
        const int x0 = std::max(0, static_cast<int>(std::ceil(lo - 0.5f)));
        const int x1 = std::min(w - 1, static_cast<int>(std::floor(hi - 0.5f)));
        uint32_t* row = px.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = x0; x <= x1; ++x) {
            const float pxc = static_cast<float>(x) + 0.5f;
            const float l0 = std::clamp((a[0] * pxc + rowB[0]) * inv, 0.0f, 1.0f);
            const float l1 = std::clamp((a[1] * pxc + rowB[1]) * inv, 0.0f, 1.0f);
            const float l2 = std::max(0.0f, 1.0f - l0 - l1);
            Keep(canvas, row, x, y, l0 * col[0].a + l1 * col[1].a + l2 * col[2].a, l0 * col[0].r + l1 * col[1].r + l2 * col[2].r,
                 l0 * col[0].g + l1 * col[1].g + l2 * col[2].g, l0 * col[0].b + l1 * col[1].b + l2 * col[2].b);
        }
    }
}

// Fills one segment into the canvas: every pixel whose centre lies within the corners' hull, its
// coverage from the distance to the centre line (full inside `inner`, none beyond `outer`) and its
// colour along the length. One pass per row instead of the six thin triangles of its strip, whose
// rows cost far more than their few pixels. Overlaps keep the more opaque pixel, as triangles do.
void FillSegment(LineCanvas& canvas, int w, int h, Vec2 origin, const LineSegment& s)
{
    Vec2 p[4];
    for (int k = 0; k < 4; ++k) p[k] = s.corner[k] - origin;
    const Vec2 from = s.from - origin, along = s.to - s.from;
    const float length = along.Length();
    if (length < 1e-4f) return;
    const Vec2 dir = along / length, normal{-dir.y, dir.x};
    // Most lines keep one width: then the ramp from the core to the rim is one factor.
    const bool even = s.inner[0] == s.inner[1] && s.outer[0] == s.outer[1];
    const float evenRamp = s.outer[0] > s.inner[0] ? 1.0f / (s.outer[0] - s.inner[0]) : 0.0f;
    const float top = std::min({p[0].y, p[1].y, p[2].y, p[3].y}), bottom = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    const int y0 = std::max(0, static_cast<int>(std::floor(top))), y1 = std::min(h - 1, static_cast<int>(std::ceil(bottom)));
    for (int y = y0; y <= y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        // The hull's extent on this row: where the row crosses the lines between any two corners.
        float lo = 1e30f, hi = -1e30f;
        for (int i = 0; i < 4; ++i) {
            for (int j = i + 1; j < 4; ++j) {
                const Vec2 a = p[i], b = p[j];
                if ((py < a.y && py < b.y) || (py > a.y && py > b.y)) continue;
                const float x = a.y == b.y ? std::min(a.x, b.x) : a.x + (b.x - a.x) * (py - a.y) / (b.y - a.y);
                const float x2 = a.y == b.y ? std::max(a.x, b.x) : x;
                lo = std::min(lo, x);
                hi = std::max(hi, x2);
            }
        }
        if (lo > hi) continue;
        const int x0 = std::max(0, static_cast<int>(std::ceil(std::max(lo, 0.0f) - 0.5f)));
        const int x1 = std::min(w - 1, static_cast<int>(std::floor(std::min(hi, static_cast<float>(w)) - 0.5f)));
        uint32_t* row = canvas.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = x0; x <= x1; ++x) {
            const Vec2 rel = Vec2{static_cast<float>(x) + 0.5f, py} - from;
            const float t = std::clamp(Dot(rel, dir) / length, 0.0f, 1.0f);
            const float d = std::fabs(Dot(rel, normal));
            float cover;
            if (even) {
                cover = evenRamp > 0.0f ? std::clamp((s.outer[0] - d) * evenRamp, 0.0f, 1.0f) : (d <= s.outer[0] ? 1.0f : 0.0f);
            } else {
                const float inner = s.inner[0] + (s.inner[1] - s.inner[0]) * t, outer = s.outer[0] + (s.outer[1] - s.outer[0]) * t;
                cover = outer > inner ? std::clamp((outer - d) / (outer - inner), 0.0f, 1.0f) : (d <= outer ? 1.0f : 0.0f);
            }
            const float u = 1.0f - t;
            Keep(canvas, row, x, y, (u * s.colour[0].a + t * s.colour[1].a) * cover, u * s.colour[0].r + t * s.colour[1].r,
                 u * s.colour[0].g + t * s.colour[1].g, u * s.colour[0].b + t * s.colour[1].b);
        }
    }
}

// Straight alpha over the screen's own pixel, per channel: (s*a + d*(255-a)) / 255.
inline uint32_t BlendOver(uint32_t s, uint32_t d)
{
    const uint32_t a = s >> 24, na = 255 - a;
    auto channel = [&](int shift) {
        uint32_t v = ((s >> shift) & 0xffu) * a + ((d >> shift) & 0xffu) * na + 128;
        return ((v + (v >> 8)) >> 8) << shift;
    };
    return channel(16) | channel(8) | channel(0) | (d & 0xff000000u);
}

// The whole line goes into the canvas, then only the covered pixels of each row are blended into
// the target and cleared again: no upload, no blit of empty pixels.
} // namespace

void RasteriseLine(SDL_Renderer* r, SDL_Surface* target, std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                   std::span<const LineSegment> segments, size_t capsFrom)
{
    if (vertices.empty()) return;
    float x0 = vertices[0].position.x, y0 = vertices[0].position.y, x1 = x0, y1 = y0;
    for (const SDL_Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    const SDL_Rect clip = RendererClip(r);
    const int bx0 = std::max(clip.x, static_cast<int>(std::floor(x0))), by0 = std::max(clip.y, static_cast<int>(std::floor(y0)));
    const int bx1 = std::min(clip.x + clip.w, static_cast<int>(std::ceil(x1)) + 1);
    const int by1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(y1)) + 1);
    if (bx1 <= bx0 || by1 <= by0) return;
    const int w = bx1 - bx0, h = by1 - by0;
    LineCanvas& c = SoftwareCanvas();
    const size_t area = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (c.pixels.size() < area) c.pixels.assign(area, 0u);
    if (c.touched.size() < area) c.touched.resize(area);
    c.touchedCount = 0;
    const Vec2 origin{static_cast<float>(bx0), static_cast<float>(by0)};
    for (const LineSegment& s : segments) FillSegment(c, w, h, origin, s);
    for (size_t t = capsFrom; t + 2 < indices.size(); t += 3) {
        FillTriangle(c, w, h, origin, vertices[static_cast<size_t>(indices[t])], vertices[static_cast<size_t>(indices[t + 1])],
                     vertices[static_cast<size_t>(indices[t + 2])]);
    }

    if (!target) {
        // Into a texture: the box goes out through the canvas texture, then is cleared again.
        if (c.owner != r || w > c.width || h > c.height) {
            if (c.texture && c.owner == r) SDL_DestroyTexture(c.texture);
            c.width = std::max(w, c.owner == r ? c.width : 0);
            c.height = std::max(h, c.owner == r ? c.height : 0);
            c.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, c.width, c.height);
            c.owner = r;
            if (c.texture) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        }
        if (c.texture) {
            const SDL_Rect from{0, 0, w, h}, to{bx0, by0, w, h};
            SDL_UpdateTexture(c.texture, &from, c.pixels.data(), w * 4);
            SDL_RenderCopy(r, c.texture, &from, &to);
        }
        for (size_t i = 0; i < c.touchedCount; ++i) {
            c.pixels[(c.touched[i] >> 16) * static_cast<uint32_t>(w) + (c.touched[i] & 0xffffu)] = 0;
        }
        return;
    }

    // Segment by segment, neighbouring pixels lie rows apart: sort them into rows first.
    c.rowStart.assign(static_cast<size_t>(h) + 1, 0u);
    for (size_t i = 0; i < c.touchedCount; ++i) ++c.rowStart[(c.touched[i] >> 16) + 1];
    for (size_t y = 1; y < c.rowStart.size(); ++y) c.rowStart[y] += c.rowStart[y - 1];
    if (c.byRow.size() < c.touchedCount) c.byRow.resize(c.touched.size());
    for (size_t i = 0; i < c.touchedCount; ++i) c.byRow[c.rowStart[c.touched[i] >> 16]++] = c.touched[i];

    SDL_RenderFlush(r); // what the renderer queued lies under the line
    Uint8* base = static_cast<Uint8*>(target->pixels) + by0 * target->pitch + bx0 * 4;
    for (size_t i = 0; i < c.touchedCount; ++i) {
        const uint32_t x = c.byRow[i] & 0xffffu, y = c.byRow[i] >> 16;
        uint32_t& src = c.pixels[y * static_cast<uint32_t>(w) + x];
        uint32_t* dst = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * static_cast<size_t>(target->pitch)) + x;
        *dst = BlendOver(src, *dst);
        src = 0;
    }
}


void ReleaseLineRaster()
{
    LineCanvas& c = SoftwareCanvas();
    if (c.texture) SDL_DestroyTexture(c.texture);
    c.texture = nullptr;
    c.owner = nullptr;
    c.width = c.height = 0;
}

} // namespace hk
