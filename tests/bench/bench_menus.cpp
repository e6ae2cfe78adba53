// The main menu's level pictures and its opening frame.
//
// BM_MakeLevelPictures draws every level of the shipped play order from its scene (no cache), one
// pass per iteration; `ms_per_level` and `ms_for_120_levels` say what a first start costs.
// BM_ReadLevelPictures reads them all back from the picture cache of the data folder.
// BM_MainMenuOpening boots the shipped main scene with every engine system (drawing included),
// opens the main menu from a level and reports the longest frame of the second after it opens,
// with the pictures still to be made (/0) or already cached (/1).
#include "devtools/SRHelper.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Focus.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/View.h"
#include "game/flow/GameManager.h"
#include "game/ui/LevelPictures.h"
#include "bench/HeadlessWindow.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

std::vector<int32_t> PlayOrder()
{
    json main = json::parse(std::ifstream(std::string(HOOKLING_SOURCE_CONTENT) + "/scenes/Main.json"));
    for (const auto& o : main["objects"]) {
        for (const auto& c : o.value("components", json::array())) {
            if (c["type"] == "LevelsManager") return c["levelScenes"].get<std::vector<int32_t>>();
        }
    }
    return {};
}

bool FreshData(const char* name, benchmark::State& state, bool wipe = true)
{
    const auto data = std::filesystem::temp_directory_path() / name;
    if (wipe) std::filesystem::remove_all(data);
    std::string error;
    if (!hk::DataFolder::Init(data.string(), error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

void BM_MakeLevelPictures(benchmark::State& state)
{
    if (!hk::bench::OpenHeadlessWindow(1280, 720)) return state.SkipWithError("no window");
    const std::vector<int32_t> order = PlayOrder();
    long drawn = 0;
    double ms = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int32_t scene : order) {
            std::string error;
            SDL_Surface* s = hk::LevelPictures::Render(hk::Platform::Renderer(), scene, error);
            if (!s) return state.SkipWithError(error.c_str());
            SDL_FreeSurface(s);
            ++drawn;
        }
        ms += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    state.counters["levels"] = static_cast<double>(order.size());
    state.counters["ms_per_level"] = ms / static_cast<double>(drawn);
    state.counters["ms_for_120_levels"] = 120.0 * ms / static_cast<double>(drawn);
}
BENCHMARK(BM_MakeLevelPictures)->Unit(benchmark::kMillisecond);

void BM_ReadLevelPictures(benchmark::State& state)
{
    if (!hk::bench::OpenHeadlessWindow(1280, 720)) return state.SkipWithError("no window");
    if (!FreshData("hookling-bench-pictures", state)) return;
    const std::vector<int32_t> order = PlayOrder();
    {
        hk::LevelPictureCache warm(order);
        warm.Work(hk::Platform::Renderer(), 1e9);
        warm.Release();
    }
    long read = 0;
    double ms = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        hk::LevelPictureCache cache(order);
        cache.Work(hk::Platform::Renderer(), 1e9);
        if (cache.GetStats().loaded != static_cast<int>(order.size())) return state.SkipWithError("not read from the cache");
        read += cache.GetStats().loaded;
        ms += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        cache.Release();
    }
    state.counters["ms_for_120_levels"] = 120.0 * ms / static_cast<double>(read);
}
BENCHMARK(BM_ReadLevelPictures)->Unit(benchmark::kMillisecond);

// A first start: every picture drawn and written to an empty cache.
void BM_FirstStartLevelPictures(benchmark::State& state)
{
    if (!hk::bench::OpenHeadlessWindow(1280, 720)) return state.SkipWithError("no window");
    const std::vector<int32_t> order = PlayOrder();
    long made = 0;
    double ms = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!FreshData("hookling-bench-pictures-first", state)) return;
        state.ResumeTiming();
        const auto start = Clock::now();
        hk::LevelPictureCache cache(order);
        cache.Work(hk::Platform::Renderer(), 1e9);
        made += cache.GetStats().made;
        ms += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        cache.Release();
    }
    state.counters["ms_for_120_levels"] = 120.0 * ms / static_cast<double>(std::max(made, 1L));
}
BENCHMARK(BM_FirstStartLevelPictures)->Unit(benchmark::kMillisecond);

void BM_PictureSourceKeys(benchmark::State& state)
{
    const std::vector<int32_t> order = PlayOrder();
    for (auto _ : state) {
        for (int32_t scene : order) benchmark::DoNotOptimize(hk::LevelPictures::SourceKey(scene));
    }
}
BENCHMARK(BM_PictureSourceKeys)->Unit(benchmark::kMillisecond);

void BM_MainMenuOpening(benchmark::State& state)
{
    if (!hk::bench::OpenHeadlessWindow(1280, 720)) return state.SkipWithError("no window");
    const bool cached = state.range(0) == 1;
    double worst = 0.0, opening = 0.0, playing = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!FreshData("hookling-bench-menu", state, !cached)) return;
        hk::SRHelper::ResetForTests();
        hk::Focus::Set(true);
        hk::Time::Reset();
        {
            hk::World world;
            world.SetSceneBuilder([](hk::Scene& scene, std::string& err) { return hk::SceneLoader::Build(scene, err); },
                                  [](const std::string& name) { return hk::Content::Exists("scenes/" + name + ".json"); });
            auto systems = hk::CreateRegisteredSystems();
            for (auto& s : systems) world.AddSystem(s.get());
            std::string error;
            if (!world.LoadSceneNow("Main", &error)) return state.SkipWithError(error.c_str());
            for (int i = 0; i < 300 && !hk::GameManager::IsState("PlayLevel"); ++i) world.Frame(1.0 / 60.0);
            double before = 0.0;
            for (int i = 0; i < 30; ++i) {
                const auto start = Clock::now();
                world.Frame(1.0 / 60.0);
                before = std::max(before, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
            playing = std::max(playing, before);
            hk::GameManager::SendEvent("PauseButton");
            hk::GameManager::SendEvent("MenuButton");
            state.ResumeTiming();
            for (int i = 0; i < 60; ++i) {
                const auto start = Clock::now();
                world.Frame(1.0 / 60.0);
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                worst = std::max(worst, ms);
                if (i == 0) opening = std::max(opening, ms);
                if (std::getenv("BENCH_FRAMES")) std::fprintf(stderr, "frame %d: %.2f ms\n", i, ms);
            }
            state.PauseTiming();
            world.Clear();
            for (auto& s : systems) world.RemoveSystem(s.get());
            hk::ReleaseRenderCaches();
        }
        state.ResumeTiming();
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["opening_frame_ms"] = opening;
    state.counters["level_frame_ms"] = playing; // the longest of half a second of play before, for comparison
}
BENCHMARK(BM_MainMenuOpening)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
