#include "engine/physics/ColliderShapes.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace hk {

namespace {

constexpr float WeldDistance = 0.5f * b2_linearSlop;   // Box2D merges polygon points closer than this
constexpr float MinPolygonArea = b2_linearSlop * b2_linearSlop; // flatter polygons have no usable centroid
constexpr float MinEdgeLength = b2_linearSlop;
constexpr float MinRadius = 0.5f * b2_linearSlop;
// Box2D's tree and solver lose all precision (and assert) for shapes this far out or this large.
constexpr float MaxExtent = 1.0e5f;

bool Reasonable(b2Vec2 v) { return std::fabs(v.x) <= MaxExtent && std::fabs(v.y) <= MaxExtent; }
bool Reasonable(std::span<const b2Vec2> vs)
{
    return std::all_of(vs.begin(), vs.end(), [](b2Vec2 v) { return Reasonable(v); });
}

float SignedArea(std::span<const Vec2> p)
{
    float area = 0.0f;
    for (size_t i = 0, n = p.size(); i < n; ++i) area += Cross(p[i], p[(i + 1) % n]);
    return 0.5f * area;
}

// Gift wrapping, as Box2D does it, so that what passes here passes there.
int ConvexHull(std::span<const b2Vec2> in, b2Vec2* out)
{
    b2Vec2 ps[b2_maxPolygonVertices];
    int n = 0;
    for (const b2Vec2& v : in) {
        bool unique = true;
        for (int j = 0; j < n; ++j) {
            if (b2DistanceSquared(v, ps[j]) < WeldDistance * WeldDistance) {
                unique = false;
                break;
            }
        }
        if (unique && n < b2_maxPolygonVertices) ps[n++] = v;
    }
    if (n < 3) return 0;
    int i0 = 0;
    for (int i = 1; i < n; ++i) {
        if (ps[i].x > ps[i0].x || (ps[i].x == ps[i0].x && ps[i].y < ps[i0].y)) i0 = i;
    }
    int hull[b2_maxPolygonVertices];
    int m = 0;
    int ih = i0;
    for (;;) {
        if (m >= b2_maxPolygonVertices) return 0;
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            b2Vec2 r = ps[ie] - ps[hull[m]];
            b2Vec2 v = ps[j] - ps[hull[m]];
            float c = b2Cross(r, v);
            if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared())) ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0) break;
    }
    for (int i = 0; i < m; ++i) out[i] = ps[hull[i]];
    return m;
}

} // namespace

ColliderShapes::ColliderShapes(const Transform& t, const b2Transform& hostFrame) : transform(t), host(hostFrame)
{
    Vec2 s = t.LossyScale();
    radiusScale = std::max(std::fabs(s.x), std::fabs(s.y));
}

b2Vec2 ColliderShapes::ToHost(Vec2 local) const
{
    Vec2 w = transform.TransformPoint(local);
    return b2MulT(host, b2Vec2(w.x, w.y));
}

void ColliderShapes::AddCircle(Vec2 localCenter, float localRadius)
{
    float r = localRadius * radiusScale;
    if (!(r >= MinRadius)) {
        if (error.empty()) error = "circle radius " + std::to_string(r) + " is too small";
        return;
    }
    b2CircleShape c;
    c.m_p = ToHost(localCenter);
    if (!(r <= MaxExtent) || !Reasonable(c.m_p)) {
        if (error.empty()) error = "a circle is too large or too far out to collide";
        return;
    }
    c.m_radius = r;
    circles.push_back(c);
}

bool ColliderShapes::AddHostPolygon(std::span<const b2Vec2> hostPoints)
{
    if (!Reasonable(hostPoints)) {
        if (error.empty()) error = "a polygon is too large or too far out to collide";
        return false;
    }
    b2Vec2 hull[b2_maxPolygonVertices];
    int n = ConvexHull(hostPoints, hull);
    float area = 0.0f;
    for (int i = 0; i < n; ++i) area += b2Cross(hull[i], hull[(i + 1) % n]);
    area *= 0.5f;
    if (n < 3 || !(area > MinPolygonArea)) {
        if (error.empty()) error = "a polygon is too small or flat to collide";
        return false;
    }
    b2PolygonShape p;
    p.Set(hull, n);
    polygons.push_back(p);
    return true;
}

void ColliderShapes::AddConvex(std::span<const Vec2> localPoints)
{
    if (localPoints.size() < 3 || localPoints.size() > b2_maxPolygonVertices) {
        if (error.empty()) error = "a convex shape needs 3 to 8 points";
        return;
    }
    b2Vec2 pts[b2_maxPolygonVertices];
    for (size_t i = 0; i < localPoints.size(); ++i) pts[i] = ToHost(localPoints[i]);
    AddHostPolygon(std::span<const b2Vec2>(pts, localPoints.size()));
}

void ColliderShapes::AddOutline(std::span<const Vec2> localPoints)
{
    if (localPoints.size() < 3) {
        if (error.empty()) error = "a polygon needs at least 3 points, got " + std::to_string(localPoints.size());
        return;
    }
    if (localPoints.size() <= b2_maxPolygonVertices && IsConvex(localPoints)) {
        AddConvex(localPoints);
        return;
    }
    std::vector<int> triangles;
    if (!Triangulate(localPoints, triangles)) {
        if (error.empty()) error = "the polygon outline is degenerate or crosses itself";
        return;
    }
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        b2Vec2 tri[3] = {ToHost(localPoints[static_cast<size_t>(triangles[i])]),
                         ToHost(localPoints[static_cast<size_t>(triangles[i + 1])]),
                         ToHost(localPoints[static_cast<size_t>(triangles[i + 2])])};
        if (!Reasonable(tri)) {
            if (error.empty()) error = "a polygon is too large or too far out to collide";
            return;
        }
        // Slivers of collinear points are simply dropped: the neighbours cover the outline.
        b2Vec2 hull[b2_maxPolygonVertices];
        if (ConvexHull(tri, hull) == 3 && 0.5f * std::fabs(b2Cross(tri[1] - tri[0], tri[2] - tri[0])) > MinPolygonArea) {
            b2PolygonShape p;
            p.Set(tri, 3);
            polygons.push_back(p);
        }
    }
}

void ColliderShapes::AddEdge(Vec2 localA, Vec2 localB)
{
    b2Vec2 a = ToHost(localA), b = ToHost(localB);
    if (!Reasonable(a) || !Reasonable(b)) {
        if (error.empty()) error = "an edge is too long or too far out to collide";
        return;
    }
    if (b2Distance(a, b) < MinEdgeLength) return; // a repeated point in a line: nothing to collide with
    b2EdgeShape e;
    e.SetTwoSided(a, b);
    edges.push_back(e);
}

bool IsConvex(std::span<const Vec2> p)
{
    size_t n = p.size();
    if (n < 3) return false;
    float sign = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        float c = Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]);
        if (c == 0.0f) continue;
        if (sign == 0.0f) {
            sign = c;
        } else if ((c > 0.0f) != (sign > 0.0f)) {
            return false;
        }
    }
    return sign != 0.0f;
}

bool Triangulate(std::span<const Vec2> points, std::vector<int>& triangles)
{
    triangles.clear();
    size_t n = points.size();
    if (n < 3) return false;
    float area = SignedArea(points);
    if (std::fabs(area) <= MinPolygonArea) return false;
    std::vector<int> ring(n);
    for (size_t i = 0; i < n; ++i) ring[i] = static_cast<int>(area > 0.0f ? i : n - 1 - i); // counter-clockwise
    auto at = [&](int i) { return points[static_cast<size_t>(i)]; };
    size_t guard = 0;
    size_t i = 0;
    while (ring.size() > 3) {
        if (++guard > 2 * n * n) return false; // no ear left: the outline crosses itself
        size_t m = ring.size();
        int ia = ring[(i + m - 1) % m], ib = ring[i % m], ic = ring[(i + 1) % m];
        Vec2 a = at(ia), b = at(ib), c = at(ic);
        bool ear = Cross(b - a, c - b) > 0.0f;
        for (size_t k = 0; ear && k < m; ++k) {
            int ip = ring[k];
            if (ip == ia || ip == ib || ip == ic) continue;
            Vec2 p = at(ip);
            // Inside or on the triangle: not an ear.
            if (Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f) ear = false;
        }
        if (ear) {
            triangles.insert(triangles.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % m));
            guard = 0;
        } else {
            ++i;
        }
        i %= ring.size();
    }
    triangles.insert(triangles.end(), {ring[0], ring[1], ring[2]});
    return true;
}

} // namespace hk
