// The platform layer: SDL start-up, the window (or a headless one kept in memory), the event pump,
// fullscreen, the renderer and screenshots.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <SDL.h>
#include <string>

namespace hk::Platform {

// Which renderer draws a window. Auto takes the accelerated one unless its OpenGL is itself a
// software rasteriser (Mesa's llvmpipe on a machine without a GPU), which draws this game's frames
// several times slower than the game's own software path and costs some 55 MB: then the software
// renderer. Where no GPU device node exists (GpuDeviceNodesPresent) that is known without loading
// OpenGL; elsewhere the first launch asks OpenGL. The decision is kept in `rememberFile`; later
// launches never load OpenGL for it.
enum class RendererChoice { Auto, Software, Accelerated };

struct Config {
    std::string title = "Hookling";
    int width = 1280;  // window size in screen coordinates
    int height = 720;
    bool headless = false; // SDL dummy video (no OpenGL), dummy audio, software renderer
    bool vsync = true;
    RendererChoice renderer = RendererChoice::Auto;
    std::string rememberFile; // where Auto keeps its decision ("software" or "accelerated"); empty: nowhere
};

// Whether `devRoot` ("/dev") holds a GPU's device node: dri/renderD*, dri/card* or nvidia<N>.
bool GpuDeviceNodesPresent(const std::string& devRoot);

// Parses "auto", "software" or "accelerated"; false for anything else.
bool ParseRendererChoice(const std::string& text, RendererChoice& out);

// Starts SDL video and events, opens the window and its renderer.
bool Init(const Config& config, std::string& error);
void Shutdown();
bool IsInitialised();
bool IsHeadless();

SDL_Window* Window();
SDL_Renderer* Renderer();
// Size of the drawable area in pixels (larger than the window on high-DPI screens).
Vec2 DrawableSize();
int DrawableWidth();
int DrawableHeight();

// Every SDL event, as it is pumped. The input layer buffers what it needs until its frame step.
inline Event<const SDL_Event&> EventReceived;
// Resizes and display changes, after the window took its new size.
inline Event<int, int> Resized;

// Reads pending SDL events: window focus goes to Focus, quit to QuitRequested, F11 and
// Alt+Enter toggle fullscreen, everything is passed on through EventReceived.
void PumpEvents();
// Events PumpEvents has handled since start-up (a frame that saw none can show what it showed).
uint64_t EventsHandled();
bool QuitRequested();
// Ends the run after this frame; a non-zero status marks a failure (the process exit status).
void RequestQuit(int status = 0);
int ExitStatus();

void ToggleFullscreen();
bool IsFullscreen();

// Writes the current back buffer as a PNG. Call after drawing, before Present.
bool SaveScreenshot(const std::string& path, std::string& error);
void Present();

} // namespace hk::Platform
