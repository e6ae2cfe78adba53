#include "engine/platform/FrameStats.h"

#include "engine/core/Text.h"
#include "engine/core/Trace.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace hk::FrameStats {

namespace {

struct State {
    bool enabled = false;
    Uint64 frameStart = 0;      // performance counter at the open frame's start; 0: no frame open
    Uint64 lastStart = 0;       // of the frame before
    double lastInterval = -1.0; // milliseconds; negative: the first frame has none
    std::vector<float> work;    // milliseconds, one per frame
    std::vector<float> intervals;
    std::vector<double> times;  // unscaled seconds, one per frame
};
State s;

double Milliseconds(Uint64 ticks) { return double(ticks) * 1000.0 / double(SDL_GetPerformanceFrequency()); }

// Nearest-rank percentile of `values` (copied: the record keeps frame order for the worst frame).
double Percentile(std::vector<float> values, double fraction)
{
    if (values.empty()) return 0.0;
    const size_t rank = size_t(std::ceil(fraction * double(values.size())));
    const size_t index = std::clamp<size_t>(rank, 1, values.size()) - 1;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(index), values.end());
    return values[index];
}

Figures Figure(const std::vector<float>& values, int64_t firstFrame)
{
    Figures f;
    if (values.empty()) return f;
    const auto worst = std::max_element(values.begin(), values.end());
    f.p50 = Percentile(values, 0.50);
    f.p99 = Percentile(values, 0.99);
    f.worst = *worst;
    f.worstFrame = firstFrame + int64_t(worst - values.begin());
    return f;
}

std::string Milli(double ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ms);
    return text;
}

} // namespace

void Enable(bool on)
{
    s.enabled = on;
    s.frameStart = 0;
}

bool Enabled() { return s.enabled; }

void Reset()
{
    const bool on = s.enabled;
    s = State{};
    s.enabled = on;
}

void BeginFrame()
{
    if (!s.enabled) return;
    const Uint64 now = SDL_GetPerformanceCounter();
    s.lastInterval = s.lastStart != 0 ? Milliseconds(now - s.lastStart) : -1.0;
    if (s.lastInterval >= 0.0) s.intervals.push_back(float(s.lastInterval));
    s.lastStart = s.frameStart = now;
}

void EndWork(double unscaledTime)
{
    if (!s.enabled || s.frameStart == 0) return;
    const double work = Milliseconds(SDL_GetPerformanceCounter() - s.frameStart);
    s.frameStart = 0;
    s.work.push_back(float(work));
    s.times.push_back(unscaledTime);
    if (Trace::Enabled()) {
        nlohmann::json fields = {{"work", std::round(work * 1000.0) / 1000.0}};
        if (s.lastInterval >= 0.0) fields["interval"] = std::round(s.lastInterval * 1000.0) / 1000.0;
        Trace::Write("frame", fields);
    }
}

Summary Summarise()
{
    Summary summary;
    summary.frames = int64_t(s.work.size());
    summary.work = Figure(s.work, 0);
    summary.interval = Figure(s.intervals, 1);
    if (summary.work.worstFrame >= 0) summary.worstWorkAt = s.times[size_t(summary.work.worstFrame)];
    return summary;
}

std::string Describe(const Summary& m)
{
    std::string text = Str("Frames: ", m.frames, "; work p50 ", Milli(m.work.p50), " ms, p99 ", Milli(m.work.p99),
                           " ms, worst ", Milli(m.work.worst), " ms");
    if (m.work.worstFrame >= 0) text += Str(" (frame ", m.work.worstFrame, " at ", Milli(m.worstWorkAt), " s)");
    if (m.interval.worstFrame >= 0)
        text += Str("; interval p50 ", Milli(m.interval.p50), " ms, p99 ", Milli(m.interval.p99), " ms, worst ",
                    Milli(m.interval.worst), " ms");
    return text;
}

} // namespace hk::FrameStats
