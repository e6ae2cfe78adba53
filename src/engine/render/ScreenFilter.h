// ScreenFilter: the old-television look as a full-screen post-process on the camera that carries
// it: tube curvature, scanlines, grain, a rolling static band, chromatic aberration and a vignette.
// Its scene fields are the preset; enabling or disabling the component switches the effect.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"

namespace hk {

// The filter's look, independent of any component (the post-process works from this).
struct ScreenFilterSettings {
    float curvature = 0.045f;          // barrel bend: source = c (1 + curvature |c|^2), c in -1..1
    float scanlines = 0.22f;           // how dark the gaps between scanlines get, 0..1
    float scanlineCount = 240.0f;      // lines over the screen height (fewer on small screens)
    float noise = 0.035f;              // grain amplitude, fraction of full brightness
    float staticBand = 0.05f;          // brightness added at the rolling band's centre
    float staticSpeed = 0.08f;         // screen heights per second the band rolls down
    float chromaticAberration = 1.2f;  // pixels red and blue part at the screen's edge, per 720 lines
    float vignette = 0.30f;            // darkening at the corners, 0..1

    bool operator==(const ScreenFilterSettings&) const = default;
};

class ScreenFilter : public Component {
public:
    ScreenFilterSettings settings;

    static void Reflect(Fields<ScreenFilter>& f);

    // The filter in force: the enabled one on the main camera's object, else the first enabled
    // one on any enabled camera; null when the effect is off.
    static ScreenFilter* Active();
};

// Shared by both post-process paths so the accelerated and software pictures match.
namespace ScreenFilterMath {

// Where an output point (centred, -1..1 on each axis) reads the frame.
Vec2 Warp(float curvature, Vec2 c);
// The output point that reads source point `s` (the inverse of Warp).
Vec2 Unwarp(float curvature, Vec2 s);
// Brightness factor of the scanlines and vignette at output pixel (x, y) of a w x h screen,
// without the tube edge. 0..1.
float Shade(const ScreenFilterSettings& s, float x, float y, int w, int h);
// The same in two steps, for a whole row at once: the scanlines' factor of row y, then Shade from it.
float ScanlineFactor(const ScreenFilterSettings& s, float y, int h);
float ShadeWithScanline(const ScreenFilterSettings& s, float scan, float x, float y, int w, int h);
// Pixels between scanlines on a screen `h` pixels high.
float ScanlinePeriod(const ScreenFilterSettings& s, int h);
// Brightness added by the rolling band at row y (0..h) at `time` seconds.
float Band(const ScreenFilterSettings& s, float y, int h, double time);

} // namespace ScreenFilterMath

} // namespace hk
