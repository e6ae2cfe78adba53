#include "engine/platform/Platform.h"

#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"
#include "engine/platform/Focus.h"

#include <SDL_image.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace hk::Platform {

namespace {
struct State {
    bool initialised = false;
    bool headless = false;
    uint64_t events = 0;
    bool quit = false;
    int exitStatus = 0;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};
State s;
constexpr const char* SoftwareWord = "software";
constexpr const char* AcceleratedWord = "accelerated";
constexpr size_t MaxRememberBytes = 64;

// Whether `renderer` draws through an OpenGL that is a rasteriser on the CPU. Asked of the context
// the renderer made current.
bool OpenGlRastersInSoftware(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    constexpr unsigned GlRenderer = 0x1F01; // GL_RENDERER
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* name = getString ? reinterpret_cast<const char*>(getString(GlRenderer)) : nullptr;
    if (!name) return false;
    for (const char* rasteriser : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
        if (std::strstr(name, rasteriser)) return true;
    return false;
}

// Whether the video driver's OpenGL can only be a software rasteriser, known without loading it:
// on Linux every GPU driver draws through a device node (Mesa's through /dev/dri, NVIDIA's own
// through /dev/nvidia*), so a machine with none of them has no OpenGL but a CPU rasteriser.
bool OpenGlMustRasteriseInSoftware()
{
#ifdef __linux__
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver != "x11" && driver != "wayland") return false;
    return !GpuDeviceNodesPresent("/dev");
#else
    return false;
#endif
}

// The remembered decision of an earlier launch: Software, Accelerated, or Auto when there is none.
RendererChoice Remembered(const std::string& file)
{
    if (file.empty()) return RendererChoice::Auto;
    std::string text, error;
    const ReadFileStatus status = ReadWholeFile(file, text, error, MaxRememberBytes);
    if (status == ReadFileStatus::Failed) Log::Warn("Renderer: the remembered choice cannot be read: " + error);
    if (status != ReadFileStatus::Ok) return RendererChoice::Auto;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    RendererChoice choice = RendererChoice::Auto;
    if (!ParseRendererChoice(text, choice)) Log::Warn("Renderer: " + file + " holds no renderer name; deciding again");
    return choice;
}

void Remember(const std::string& file, RendererChoice choice)
{
    if (file.empty()) return;
    std::ofstream out(file, std::ios::trunc);
    out << (choice == RendererChoice::Software ? SoftwareWord : AcceleratedWord) << "\n";
    if (!out) Log::Warn("Renderer: the choice cannot be kept in " + file);
}

SDL_Renderer* SoftwareRenderer(SDL_Window* window)
{
    // The window's pixels in plain memory (X11 shared memory), not an OpenGL texture SDL would
    // otherwise put behind them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The window's renderer as `config` asks; `how` says how it was chosen, for the log.
SDL_Renderer* WindowRenderer(SDL_Window* window, const Config& config, std::string& how)
{
    RendererChoice choice = config.renderer;
    if (choice == RendererChoice::Auto) {
        choice = Remembered(config.rememberFile);
        how = choice == RendererChoice::Auto ? "" : " (remembered)";
    } else {
        how = " (asked for)";
    }
    if (choice == RendererChoice::Software) return SoftwareRenderer(window);
    if (choice == RendererChoice::Auto && OpenGlMustRasteriseInSoftware()) {
        // Loading OpenGL only to hear that it is llvmpipe costs some 100 ms and 55 MB.
        Remember(config.rememberFile, RendererChoice::Software);
        how = " (no GPU device here)";
        return SoftwareRenderer(window);
    }
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (choice == RendererChoice::Accelerated || !renderer) return renderer;
    const bool software = OpenGlRastersInSoftware(renderer);
    Remember(config.rememberFile, software ? RendererChoice::Software : RendererChoice::Accelerated);
    if (!software) return renderer;
    how = " (OpenGL rasterises in software here)";
    SDL_DestroyRenderer(renderer);
    return SoftwareRenderer(window);
}

} // namespace

bool GpuDeviceNodesPresent(const std::string& devRoot)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(devRoot) / "dri", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    ec.clear();
    for (const fs::directory_entry& e : fs::directory_iterator(devRoot, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("nvidia", 0) == 0 && name.size() > 6 && std::isdigit(static_cast<unsigned char>(name[6])))
            return true;
    }
    return false;
}

bool ParseRendererChoice(const std::string& text, RendererChoice& out)
{
    if (text == "auto") out = RendererChoice::Auto;
    else if (text == SoftwareWord) out = RendererChoice::Software;
    else if (text == AcceleratedWord) out = RendererChoice::Accelerated;
    else return false;
    return true;
}

bool Init(const Config& config, std::string& error)
{
    if (s.initialised) return true;
    if (config.headless) {
        // The dummy driver keeps the window's pixels in memory and loads no OpenGL stack (the
        // offscreen driver loads EGL and a software rasteriser, 70 MB, that the software renderer
        // never uses). It overrides SDL_VIDEODRIVER from the environment for the same reason.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Its pads come from input scripts (SDL's virtual joystick); watching for plugged-in
        // devices through udev and HIDAPI polled twice a frame, 5 % of a headless run.
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        SDL_setenv("SDL_JOYSTICK_DISABLE_UDEV", "1", 0);
    }
    // The mouse is made a finger by the input layer itself; SDL's own synthesis would count a tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error = std::string("SDL could not start: ") + SDL_GetError();
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.headless) flags |= SDL_WINDOW_HIDDEN;
    s.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                config.width, config.height, flags);
    if (!s.window) {
        error = std::string("the window could not open: ") + SDL_GetError();
        SDL_Quit();
        return false;
    }
    std::string how;
    if (!config.headless) s.renderer = WindowRenderer(s.window, config, how);
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) {
        error = std::string("no renderer: ") + SDL_GetError();
        SDL_DestroyWindow(s.window);
        SDL_Quit();
        return false;
    }
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(s.renderer, &info);
    Log::Info(std::string("Renderer: ") + info.name + " on " + SDL_GetCurrentVideoDriver() + " video" +
              (config.headless ? " (headless)" : how));
    s.headless = config.headless;
    s.initialised = true;
    s.quit = false;
    s.exitStatus = 0;
    return true;
}

void Shutdown()
{
    if (!s.initialised) return;
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    SDL_Quit();
    s = State{};
}

bool IsInitialised() { return s.initialised; }
bool IsHeadless() { return s.headless; }
SDL_Window* Window() { return s.window; }
SDL_Renderer* Renderer() { return s.renderer; }

Vec2 DrawableSize()
{
    return {static_cast<float>(DrawableWidth()), static_cast<float>(DrawableHeight())};
}

int DrawableWidth()
{
    int w = 0, h = 0;
    if (s.renderer) SDL_GetRendererOutputSize(s.renderer, &w, &h);
    return w;
}

int DrawableHeight()
{
    int w = 0, h = 0;
    if (s.renderer) SDL_GetRendererOutputSize(s.renderer, &w, &h);
    return h;
}

void PumpEvents()
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: s.quit = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Focus::Set(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Focus::Set(false);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resized.Raise(DrawableWidth(), DrawableHeight());
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                                  (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                ToggleFullscreen();
            }
            break;
        default: break;
        }
        EventReceived.Raise(e);
        ++s.events;
    }
}

uint64_t EventsHandled() { return s.events; }

bool QuitRequested() { return s.quit; }
void RequestQuit(int status)
{
    s.quit = true;
    if (status != 0) s.exitStatus = status;
}

int ExitStatus() { return s.exitStatus; }

bool IsFullscreen()
{
    return s.window && (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void ToggleFullscreen()
{
    if (!s.window) return;
    SDL_SetWindowFullscreen(s.window, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    Resized.Raise(DrawableWidth(), DrawableHeight());
}

bool SaveScreenshot(const std::string& path, std::string& error)
{
    int w = DrawableWidth(), h = DrawableHeight();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, surface->pixels, surface->pitch) == 0;
    if (ok) ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) error = SDL_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

void Present()
{
    if (s.renderer) SDL_RenderPresent(s.renderer);
}

} // namespace hk::Platform
