// FramePacing: the game's frame-rate target and how it is held. Where the display refreshes at the
// target, the renderer's vertical sync paces the frames; otherwise vsync is off and the main loop
// sleeps out the rest of each frame itself.
//
// Headless runs and runs with a fixed frame step are never paced: they run as fast as they can.
#pragma once

namespace hk::FramePacing {

// Frames per second; 0 or less: no target (vsync alone, if the renderer has it).
void SetTargetFrameRate(int framesPerSecond);
int TargetFrameRate();
// The refresh rate of the display the window is on, Hz; 0 when SDL cannot tell.
int DisplayRefreshRate();
// True when vertical sync holds the target, false when the loop paces itself.
bool VsyncPaces();

// Called once a frame after the picture is presented: waits until the next frame is due. A frame
// that presented nothing has no vsync to wait in, so it is paced here even where vsync paces.
void EndFrame(bool presented = true);
// How many milliseconds the last EndFrame slept (diagnostics).
double LastSleepMilliseconds();

} // namespace hk::FramePacing
