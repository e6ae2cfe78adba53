#include "engine/render/Polyline.h"

#include "engine/render/LineRaster.h"

#include "engine/render/Renderable.h"
#include "engine/render/RendererInfo.h"
#include "engine/render/SoftwareTarget.h"

#include <algorithm>
#include <cmath>

namespace hk {

namespace {

constexpr float FeatherPixels = 0.5f;   // each side of the nominal edge: a 1-pixel soft rim
constexpr float MiterLimit = 3.0f;      // longer joins (very sharp turns) are cut to this many half widths
constexpr float MergeDistance = 0.01f;  // pixels
constexpr float CapSegmentPixels = 3.0f; // arc length per triangle of a round cap
constexpr int MinCapSegments = 4;
constexpr int MaxCapSegments = 24;

struct Mesh {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    void Clear()
    {
        vertices.clear();
        indices.clear();
    }
    int Add(Vec2 p, SDL_Color c)
    {
        vertices.push_back({{p.x, p.y}, c, {0.0f, 0.0f}});
        return static_cast<int>(vertices.size()) - 1;
    }
    void Quad(int a, int b, int c, int d) // a-b on one side, d-c on the other
    {
        indices.insert(indices.end(), {a, b, c, a, c, d});
    }
};

SDL_Color WithAlpha(Color c, float alphaScale)
{
    c.a *= alphaScale;
    return ToSDL(c);
}

// Thin lines keep a full-width core of zero and fade their rim instead, like real coverage.
struct Profile {
    float inner;
    float outer;
    float alpha;
};
Profile ProfileFor(float halfWidth)
{
    float inner = std::max(halfWidth - FeatherPixels, 0.0f);
    float outer = halfWidth + FeatherPixels;
    float alpha = std::min(1.0f, halfWidth * 2.0f);
    return {inner, outer, alpha};
}

// A round end: a fan of half a disc around `centre`, facing `dir`.
void Cap(Mesh& m, Vec2 centre, Vec2 dir, float halfWidth, Color color)
{
    Profile p = ProfileFor(halfWidth);
    int segments = std::clamp(static_cast<int>(Pi * p.outer / CapSegmentPixels), MinCapSegments, MaxCapSegments);
    Vec2 n{-dir.y, dir.x};
    int c = m.Add(centre, WithAlpha(color, p.alpha));
    int prevIn = -1, prevOut = -1;
    for (int i = 0; i <= segments; ++i) {
        float a = Pi * static_cast<float>(i) / static_cast<float>(segments);
        Vec2 radial = n * std::cos(a) + dir * std::sin(a);
        int in = m.Add(centre + radial * p.inner, WithAlpha(color, p.alpha));
        int out = m.Add(centre + radial * p.outer, WithAlpha(color, 0.0f));
        if (prevIn >= 0) {
            m.indices.insert(m.indices.end(), {c, prevIn, in});
            m.Quad(prevIn, in, out, prevOut);
        }
        prevIn = in;
        prevOut = out;
    }
}

Mesh& Scratch()
{
    static Mesh mesh; // reused: no allocation per line once warm
    return mesh;
}

std::vector<LineSegment>& Segments()
{
    static std::vector<LineSegment> segments;
    return segments;
}

} // namespace

void ReleasePolylineCanvas() { ReleaseLineRaster(); }

void DrawPolyline(SDL_Renderer* r, const std::vector<Vec2>& input, const std::vector<float>& halfWidths,
                  const PolylineStyle& style)
{
    if (input.size() < 2 || halfWidths.empty()) return;
    static std::vector<Vec2> pts;
    static std::vector<float> widths;
    pts.clear();
    widths.clear();
    for (size_t i = 0; i < input.size(); ++i) {
        if (!pts.empty() && Distance(pts.back(), input[i]) < MergeDistance) continue;
        pts.push_back(input[i]);
        widths.push_back(halfWidths.size() == 1 ? halfWidths[0] : halfWidths[std::min(i, halfWidths.size() - 1)]);
    }
    bool closed = style.closed && pts.size() > 2;
    if (closed && Distance(pts.front(), pts.back()) < MergeDistance) {
        pts.pop_back();
        widths.pop_back();
    }
    const size_t n = pts.size();
    if (n < 2) return;

    std::vector<float> along(n, 0.0f);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Distance(pts[i - 1], pts[i]);
    float total = along.back() + (closed ? Distance(pts.back(), pts.front()) : 0.0f);

    Mesh& m = Scratch();
    m.Clear();
    const bool software = IsSoftwareRenderer(r);
    SDL_Surface* target = software ? SoftwareTarget(r) : nullptr;
    std::vector<LineSegment>& segments = Segments();
    segments.clear();
    Profile prevProfile{};
    auto dirAt = [&](size_t i) { return (pts[(i + 1) % n] - pts[i]).Normalized(); };
    const size_t count = closed ? n + 1 : n; // a closed line repeats its first point
    int prev[4] = {-1, -1, -1, -1};
    for (size_t k = 0; k < count; ++k) {
        size_t i = k % n;
        Vec2 dirIn = (k > 0 || closed) ? dirAt((i + n - 1) % n) : dirAt(0);
        Vec2 dirOut = (k + 1 < n || closed) ? dirAt(i) : dirIn;
        Vec2 nIn{-dirIn.y, dirIn.x}, nOut{-dirOut.y, dirOut.x};
        Vec2 miter = (nIn + nOut).Normalized();
        if (miter.LengthSquared() < 1e-6f) miter = nIn; // a full turn back
        float miterScale = std::min(1.0f / std::max(Dot(miter, nIn), 1e-3f), MiterLimit);

        float t = total > 0.0f ? (k == n ? total : along[i]) / total : 0.0f;
        Color c = Lerp(style.start, style.end, t);
        Profile p = ProfileFor(widths[i]);
        Vec2 at = pts[i];
        int v[4] = {m.Add(at + miter * (p.outer * miterScale), WithAlpha(c, 0.0f)),
                    m.Add(at + miter * (p.inner * miterScale), WithAlpha(c, p.alpha)),
                    m.Add(at - miter * (p.inner * miterScale), WithAlpha(c, p.alpha)),
                    m.Add(at - miter * (p.outer * miterScale), WithAlpha(c, 0.0f))};
        if (prev[0] >= 0) {
            for (int s = 0; s < 3; ++s) m.Quad(prev[s], v[s], v[s + 1], prev[s + 1]);
            if (software) {
                auto pos = [&m](int index) { return Vec2{m.vertices[static_cast<size_t>(index)].position.x, m.vertices[static_cast<size_t>(index)].position.y}; };
                segments.push_back({{pos(prev[0]), pos(v[0]), pos(v[3]), pos(prev[3])}, pts[(k + n - 1) % n], at,
                                    {prevProfile.inner, p.inner}, {prevProfile.outer, p.outer},
                                    {m.vertices[static_cast<size_t>(prev[1])].color, m.vertices[static_cast<size_t>(v[1])].color}});
            }
        }
        std::copy(v, v + 4, prev);
        prevProfile = p;
    }
    const size_t capsFrom = m.indices.size();
    if (style.roundCaps && !closed) {
        Cap(m, pts.front(), -dirAt(0), widths.front(), style.start);
        Cap(m, pts.back(), (pts[n - 1] - pts[n - 2]).Normalized(), widths.back(), style.end);
    }
    if (software) {
        RasteriseLine(r, target, m.vertices, m.indices, segments, capsFrom);
        return;
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, nullptr, m.vertices.data(), static_cast<int>(m.vertices.size()), m.indices.data(),
                       static_cast<int>(m.indices.size()));
}

void DrawCircleOutline(SDL_Renderer* r, Vec2 centre, float radius, float halfWidth, Color color)
{
    constexpr float SegmentPixels = 4.0f;
    constexpr int MinSegments = 12;
    constexpr int MaxSegments = 96;
    int segments = std::clamp(static_cast<int>(2.0f * Pi * radius / SegmentPixels), MinSegments, MaxSegments);
    std::vector<Vec2> pts;
    pts.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    PolylineStyle style;
    style.start = style.end = color;
    style.closed = true;
    DrawPolyline(r, pts, {halfWidth}, style);
}

} // namespace hk
