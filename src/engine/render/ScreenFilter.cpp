#include "engine/render/ScreenFilter.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace hk {

namespace {
constexpr float MinScanlinePixels = 2.5f; // closer lines beat against the pixel grid (moire)
constexpr float BandHeight = 0.06f;       // of the screen height, the band's soft half width
constexpr int UnwarpIterations = 4;       // Newton steps: exact to a thousandth of a pixel
} // namespace

void ScreenFilter::Reflect(Fields<ScreenFilter>& f)
{
    auto field = [&f](const char* name, float ScreenFilterSettings::*m) {
        f.fields.push_back({name, [m](Component& c, const nlohmann::json& j, LoadContext&) {
                                static_cast<ScreenFilter&>(c).settings.*m = j.get<float>();
                            }});
    };
    field("curvature", &ScreenFilterSettings::curvature);
    field("scanlines", &ScreenFilterSettings::scanlines);
    field("scanlineCount", &ScreenFilterSettings::scanlineCount);
    field("noise", &ScreenFilterSettings::noise);
    field("staticBand", &ScreenFilterSettings::staticBand);
    field("staticSpeed", &ScreenFilterSettings::staticSpeed);
    field("chromaticAberration", &ScreenFilterSettings::chromaticAberration);
    field("vignette", &ScreenFilterSettings::vignette);
}

ScreenFilter* ScreenFilter::Active()
{
    if (Camera* main = Camera::main()) {
        if (auto* f = main->GetComponent<ScreenFilter>(); f && f->IsActiveAndEnabled()) return f;
    }
    for (Camera* cam : Camera::AllCameras()) {
        if (auto* f = cam->GetComponent<ScreenFilter>(); f && f->IsActiveAndEnabled()) return f;
    }
    return nullptr;
}

namespace ScreenFilterMath {

Vec2 Warp(float curvature, Vec2 c) { return c * (1.0f + curvature * c.LengthSquared()); }

Vec2 Unwarp(float curvature, Vec2 s)
{
    // Radial: solve r (1 + k r^2) = |s| for r.
    float target = s.Length();
    if (target < 1e-6f || curvature == 0.0f) return s;
    float r = target;
    for (int i = 0; i < UnwarpIterations; ++i) {
        float f = r * (1.0f + curvature * r * r) - target;
        float df = 1.0f + 3.0f * curvature * r * r;
        r -= f / df;
    }
    return s * (r / target);
}

float ScanlinePeriod(const ScreenFilterSettings& s, int h)
{
    float count = std::max(s.scanlineCount, 1.0f);
    return std::max(static_cast<float>(h) / count, MinScanlinePixels);
}

float ScanlineFactor(const ScreenFilterSettings& s, float y, int h)
{
    float period = ScanlinePeriod(s, h);
    return 1.0f - s.scanlines * (0.5f + 0.5f * std::cos(2.0f * Pi * (y + 0.5f) / period));
}

float ShadeWithScanline(const ScreenFilterSettings& s, float scan, float x, float y, int w, int h)
{
    Vec2 c{(x + 0.5f) / static_cast<float>(w) * 2.0f - 1.0f, (y + 0.5f) / static_cast<float>(h) * 2.0f - 1.0f};
    float vig = 1.0f - s.vignette * std::clamp(c.LengthSquared() * 0.5f, 0.0f, 1.0f);
    return std::clamp(scan * vig, 0.0f, 1.0f);
}

float Shade(const ScreenFilterSettings& s, float x, float y, int w, int h)
{
    return ShadeWithScanline(s, ScanlineFactor(s, y, h), x, y, w, h);
}

float Band(const ScreenFilterSettings& s, float y, int h, double time)
{
    if (s.staticBand <= 0.0f || h <= 0) return 0.0f;
    double cycle = time * s.staticSpeed;
    float centre = static_cast<float>((cycle - std::floor(cycle)) * 1.4 - 0.2); // enters above, leaves below
    float d = (y / static_cast<float>(h) - centre) / BandHeight;
    return s.staticBand * std::exp(-d * d);
}

} // namespace ScreenFilterMath

HK_REGISTER_COMPONENT(ScreenFilter);

} // namespace hk
