#include "HeadlessGame.h"

#include "app/Startup.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/data/Content.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"
#include "engine/platform/Focus.h"
#include "engine/platform/Platform.h"
#include "game/flow/ServiceHooks.h"
#include "services/core/ServiceOptions.h"

namespace hk::tools {

namespace {

// The platform's events are read first in each frame, as the game does.
struct ToolPlatformEvents : EngineSystem {
    int Order() const override { return -1000; }
    void ReadInput() override { Platform::PumpEvents(); }
};

} // namespace

bool HeadlessGame::Start(const LaunchOptions& given, std::string& error)
{
    LaunchOptions options = given;
    options.headless = true;
    LaunchOptions::Current() = options;
    Trace::Enable(options.trace);
    Scheduler::SetMainThread();
    if (!DataFolder::Init(options.dataDir, error) || !DataFolder::Lock(error)) return false;
    Log::OpenFile(DataFolder::File("hookling.log"));
    Random::Seed(options.seed ? *options.seed : Random::FreshSeed());
    if (!Device::Load(options.deviceProfile, error) || !SetUpServiceOptions(options, error)) return false;
    InstallServiceHooks();

    Platform::Config config;
    config.width = options.windowWidth;
    config.height = options.windowHeight;
    config.headless = true;
    if (!Platform::Init(config, error)) return false;
    platformUp = true;

    world = std::make_unique<World>();
    world->SetSceneBuilder([](Scene& scene, std::string& err) { return SceneLoader::Build(scene, err); },
                           [](const std::string& name) { return Content::Exists("scenes/" + name + ".json"); });
    systems = CreateRegisteredSystems();
    systems.push_back(std::make_unique<ToolPlatformEvents>());
    for (auto& s : systems) world->AddSystem(s.get());
    if (!RunStartupSteps(options, error)) return false;
    if (!world->LoadSceneNow("Main", &error)) return false;
    if (Platform::QuitRequested()) {
        error = "the game refused to start (see " + DataFolder::File("hookling.log") + ")";
        return false;
    }
    Focus::Set(true);
    world->SetRenderEachFrame(false);
    return true;
}

bool HeadlessGame::Frame(double dt)
{
    world->Frame(dt);
    return !Platform::QuitRequested();
}

HeadlessGame::~HeadlessGame()
{
    StopServiceWork();
    if (world) {
        world->Clear();
        for (auto& s : systems) world->RemoveSystem(s.get());
    }
    world.reset();
    if (platformUp) Platform::Shutdown();
    Log::CloseFile();
}

} // namespace hk::tools
