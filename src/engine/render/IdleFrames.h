// IdleFrames: whether a windowed frame is worth drawing. A picture that stays the same frame after
// frame (a still menu, a paused game) is drawn only now and then, or at once when anything comes in
// (input, window events, a screenshot due); the game itself goes on every frame, only the drawing,
// the screen filter and the present are left out. A picture that changes draws every frame again.
//
//   IdleFrames idle;
//   bool draw = idle.ShouldDraw(now, somethingCameIn);
//   if (draw) { render; if (!idle.Drawn(now, signatureOfThePicture)) present; }
#pragma once

#include <cstdint>

namespace hk {

class IdleFrames {
public:
    static constexpr int StillFramesToIdle = 30;      // same pictures in a row before drawing stops
    static constexpr double SecondsBetweenLooks = 0.5; // while idle, a frame is drawn this often to look for change

    // `nudged`: input, a window event or a screenshot since the last frame.
    bool ShouldDraw(double now, bool nudged) const;
    // A drawn frame's picture, as a signature of its pixels; 0: unknown (never counts as the same).
    // True when it is the same as the last drawn one.
    bool Drawn(double now, uint64_t signature);
    bool Idle() const { return stillFrames >= StillFramesToIdle; }

private:
    uint64_t last = 0;
    int stillFrames = 0;
    double lastDrawn = 0.0;
};

} // namespace hk
