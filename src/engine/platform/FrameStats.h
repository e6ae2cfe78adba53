// FrameStats: how long each frame worked and how far apart frames started, kept for a summary.
//
// Work runs from the start of a frame to the moment its picture is handed over (the present
// included when nothing waits in it for the display); the interval runs from one frame's start to
// the next. The summary gives the median, the 99th percentile and the worst of each, and when the
// worst frame came, so a hitch can be found in a trace.
#pragma once

#include <cstdint>
#include <string>

namespace hk::FrameStats {

struct Figures {
    double p50 = 0.0;     // milliseconds
    double p99 = 0.0;     // milliseconds
    double worst = 0.0;   // milliseconds
    int64_t worstFrame = -1; // index of the worst frame since recording began; -1: none
};

struct Summary {
    int64_t frames = 0;
    Figures work;
    Figures interval;     // from the second frame on
    double worstWorkAt = 0.0; // unscaled seconds of the frame that worked longest
};

// Off by default; on, BeginFrame and EndWork record and, with the trace on, write a `frame` line.
void Enable(bool on);
bool Enabled();
// Forgets every recorded frame.
void Reset();

// At the very start of a frame.
void BeginFrame();
// When the frame's work is done, `unscaledTime` being the frame's time as the trace gives it.
// Without a BeginFrame since the last EndWork, does nothing.
void EndWork(double unscaledTime);

// The figures so far (zeros when no frame was recorded).
Summary Summarise();
// One line for the log: "Frame work p50 ... ms, p99 ..., worst ... (frame N at T s); interval ...".
std::string Describe(const Summary& summary);

} // namespace hk::FrameStats
