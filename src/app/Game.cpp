#include "app/Game.h"

#include "app/Automation.h"
#include "app/SceneWatch.h"
#include "app/Startup.h"
#include "engine/async/Scheduler.h"
#include "engine/audio/AudioContent.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"
#include "engine/platform/Focus.h"
#include "engine/platform/FramePacing.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefsCipher.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/IdleFrames.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RendererInfo.h"
#include "engine/render/SoftwareTarget.h"
#include "game/flow/ServiceHooks.h"
#include "services/core/ServiceOptions.h"

#include <cstdio>
#include <future>
#include <optional>

namespace hk {

namespace {

constexpr double HeadlessFrame = 1.0 / 60.0; // seconds a frame advances headless unless --fixed-dt says
constexpr Uint8 BackgroundGrey = 24;
constexpr int BadInput = 2;

// Reads the platform's events as the first step of each frame, so they carry that frame's time.
struct PlatformEvents : EngineSystem {
    int Order() const override { return -1000; }
    void ReadInput() override { Platform::PumpEvents(); }
};

void ClearScreen()
{
    SDL_Renderer* r = Platform::Renderer();
    // The render system covers every pixel (bars or a camera's clear): clearing in software first
    // would only write the whole screen once more.
    if (IsSoftwareRenderer(r) && RenderSystem::Current()) return;
    SDL_SetRenderDrawColor(r, BackgroundGrey, BackgroundGrey, BackgroundGrey, 255);
    SDL_RenderClear(r);
}

// The signature of the frame just drawn; 0 (not the same as any) when the screen filter's grain
// moved, which makes every picture new without reading its pixels.
uint64_t PictureNow()
{
    if (RenderSystem* render = RenderSystem::Current(); render && render->NoiseMoved()) return 0;
    return PictureSignature(Platform::Renderer());
}

// The frame-time summary of --stats, in the log and, as numbers, in the trace.
void ReportFrameStats()
{
    const FrameStats::Summary m = FrameStats::Summarise();
    Log::Info(FrameStats::Describe(m));
    if (!Trace::Enabled()) return;
    auto figures = [](const FrameStats::Figures& f) {
        return nlohmann::json{{"p50", f.p50}, {"p99", f.p99}, {"worst", f.worst}};
    };
    Trace::Write("stats", {{"frames", m.frames}, {"work", figures(m.work)}, {"interval", figures(m.interval)},
                           {"worstAt", m.worstWorkAt}});
}

int Fail(const std::string& message)
{
    Log::Error(message);
    return 1;
}

} // namespace

int RunGame(const LaunchOptions& options)
{
    LaunchOptions::Current() = options;
    Trace::Enable(options.trace);
    FrameStats::Enable(options.stats);
    Scheduler::SetMainThread();

    std::string error;
    if (!DataFolder::Init(options.dataDir, error)) return Fail(error);
    if (!DataFolder::Lock(error)) return Fail(error);
    Log::OpenFile(DataFolder::File("hookling.log"));
    // Logged so that a run seen once can be replayed with --seed.
    uint64_t seed = options.seed ? *options.seed : Random::FreshSeed();
    Random::Seed(seed);
    Log::Info(Str("Random seed: ", seed));
    if (!Device::Load(options.deviceProfile, error)) {
        Log::Error(error);
        return BadInput; // a bad --device file is a bad option
    }
    if (!SetUpServiceOptions(options, error)) {
        Log::Error(error);
        return BadInput; // a wrong --flavour, --remote-config, endpoint or service key is a bad option
    }
    InstallServiceHooks();

    Automation automation;
    if (!options.inputScript.empty()) {
        InputScript script;
        if (!InputScript::Load(options.inputScript, script, error)) {
            Log::Error(error);
            return BadInput;
        }
        automation.SetScript(std::move(script));
    }
    for (const auto& [file, time] : options.screenshots) automation.AddScreenshot(file, time);

    // Sounds and music are pure functions of their files: made while the window opens. So is the
    // saved progress's key (a deliberately slow derivation, kept for the store to take).
    // A window's sounds are made after its first frame (AudioSystem): on few cores their synthesis
    // beside start-up held that frame up as long as it took.
    BeginAudioPreparation(Content::Path("audio"), Audio::DeviceDef{}.sampleRate,
                          options.headless && !Audio::PlaysToNobody(options.headless));
    std::future<void> prefsKeyAhead = std::async(std::launch::async, [] {
        try {
            DerivePrefsKey(DefaultPrefsPassPhrase);
        } catch (const std::exception&) {
            // The store derives it again when it opens and reports the failure there.
        }
    });

    Platform::Config config;
    config.width = options.windowWidth;
    config.height = options.windowHeight;
    config.headless = options.headless;
    Platform::ParseRendererChoice(options.renderer, config.renderer); // checked on the command line
    config.rememberFile = DataFolder::File("renderer");
    if (!Platform::Init(config, error)) return Fail(error);

    int status = 0;
    {
        World world;
        world.SetSceneBuilder([](Scene& scene, std::string& err) { return SceneLoader::Build(scene, err); },
                             [](const std::string& name) { return Content::Exists("scenes/" + name + ".json"); });
        std::vector<std::unique_ptr<EngineSystem>> systems = CreateRegisteredSystems();
        systems.push_back(std::make_unique<PlatformEvents>());
        for (auto& s : systems) world.AddSystem(s.get());

        if (!RunStartupSteps(options, error)) {
            status = Fail(error);
        } else {
            std::string sceneName = options.scene.empty() ? "Main" : options.scene;
            if (!world.LoadSceneNow(sceneName, &error)) status = Fail("Start-up failed: " + error);
            // A component may refuse to start (a level scene of the play order is missing).
            if (Platform::QuitRequested() && Platform::ExitStatus() != 0) status = Platform::ExitStatus();
        }

        // The platform gives a new application focus at launch; desktops do not always say so.
        Focus::Set(true);

        // Nobody sees a headless frame: draw only those that are saved, which makes tests and the
        // verifier many times faster. Drawing changes no game state, so play is the same. A window
        // draws every frame while its picture changes, and a still one (a menu, a paused game) only
        // when something comes in or now and then to look for change.
        world.SetRenderEachFrame(false);
        if (RenderSystem* render = RenderSystem::Current(); render && !options.headless) render->SetHoldNoiseWhenStill(true);
        IdleFrames idle;
        uint64_t eventsSeen = 0;
        std::optional<SceneWatch> watch;
        if (options.watch) watch.emplace(options.scene);
        double fixedDt = options.fixedDt > 0 ? options.fixedDt : (options.headless ? HeadlessFrame : 0.0);
        Uint64 last = SDL_GetPerformanceCounter();
        while (status == 0) {
            FrameStats::BeginFrame();
            double dt = fixedDt;
            if (dt <= 0) {
                Uint64 now = SDL_GetPerformanceCounter();
                dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
                last = now;
            }
            if (!automation.Dispatch(Time::unscaledTime + dt, error)) {
                status = Fail(error);
                break;
            }
            if (watch) watch->Poll(world, Time::unscaledTime);
            world.Frame(dt);
            if (Platform::QuitRequested()) {
                status = Platform::ExitStatus();
                break;
            }
            const bool screenshotDue = automation.ScreenshotDue(Time::unscaledTime);
            const bool nudged = screenshotDue || Platform::EventsHandled() != eventsSeen;
            eventsSeen = Platform::EventsHandled();
            bool draw = options.headless ? screenshotDue : idle.ShouldDraw(Time::unscaledTime, nudged);
            if (draw) {
                RenderSystem* render = RenderSystem::Current();
                // A window may hold its picture while shapes are made ahead; a saved frame never does.
                if (render) render->SetRasteriseAhead(!options.headless && !screenshotDue);
                ClearScreen();
                world.Render();
                if (render && render->SkippedLastFrame()) draw = false;
            }
            // The same picture again needs no present, unless the window may have lost it.
            const bool present = !options.headless && draw &&
                                 (!idle.Drawn(Time::unscaledTime, PictureNow()) || nudged);
            if (!automation.TakeScreenshots(Time::unscaledTime, error)) {
                status = Fail(error);
                break;
            }
            // A present that waits for the display is not work; one that copies pixels is.
            if (present && FramePacing::VsyncPaces()) FrameStats::EndWork(Time::unscaledTime);
            if (present) Platform::Present();
            FrameStats::EndWork(Time::unscaledTime);
            if (!options.headless && fixedDt <= 0) FramePacing::EndFrame(present);
            if (options.seconds >= 0 && Time::unscaledTime + 1e-9 >= options.seconds) break;
        }
        if (FrameStats::Enabled()) ReportFrameStats();
        // Transfers still under way are abandoned: quitting never waits for the network.
        StopServiceWork();
        world.Clear();
        for (auto& s : systems) world.RemoveSystem(s.get());
    }
    Platform::Shutdown();
    Log::Info("Hookling stopped");
    Log::CloseFile();
    std::fflush(stdout);
    return status;
}

} // namespace hk
