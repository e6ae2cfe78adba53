// Interface benchmark: the ray test the level pointer and the event system run for every touch,
// over 200 elements (target: under 20 microseconds), and one frame of the widget gallery laid
// out and drawn with the software renderer at 1280x720 (target: under 2 ms). The frame also
// counts the text textures it made: unchanged texts must come from the cache (0 a frame).
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

#include "bench/HeadlessWindow.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

constexpr int Width = 1280;
constexpr int Height = 720;
constexpr int Elements = 200;
constexpr int Columns = 20; // 20 x 10 tiles of 64 x 72 pixels cover the screen, with a button row over them

struct UiWorld {
    hk::World world;
    hk::InputSystem input;
    hk::UiSystem ui;
    nlohmann::json inline_;

    explicit UiWorld(nlohmann::json scene) : inline_(std::move(scene))
    {
        hk::Time::Reset();
        world.SetSceneBuilder([this](hk::Scene& s, std::string& error) {
            if (!inline_.is_null()) return hk::SceneLoader::BuildFrom(s, inline_, "bench", error);
            return hk::SceneLoader::Build(s, error);
        });
        world.AddSystem(&input);
        world.AddSystem(&ui);
    }
    ~UiWorld()
    {
        world.Clear();
        hk::ReleaseRenderCaches();
    }
    bool Load(const std::string& name)
    {
        std::string error;
        if (!world.LoadSceneNow(name, &error)) return false;
        for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60.0); // awake, start, show animations done
        return true;
    }
};

// 200 elements, every one a ray target: side by side as tiles (each ray tests all, hits one), or
// stacked over each other (each ray hits all 200, in a view and an input group, to be sorted).
nlohmann::json Tiles(bool stacked)
{
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < Elements; ++i) {
        float x = stacked ? static_cast<float>(i) : static_cast<float>(i % Columns) * 64.0f;
        float y = stacked ? static_cast<float>(i) : static_cast<float>(i / Columns) * 72.0f;
        children.push_back({{"name", "Tile" + std::to_string(i)},
                            {"components",
                             {{{"type", "RectTransform"}, {"anchors", "topLeft"}, {"anchoredPosition", {x, y}}, {"sizeDelta", {stacked ? 400 : 64, stacked ? 400 : 72}}},
                              {{"type", "Image"}, {"shape", "roundedBox"}}}}});
    }
    nlohmann::json view = {{"name", "View"},
                           {"components", {{{"type", "RectTransform"}, {"anchors", "stretch"}, {"sizeDelta", {0, 0}}},
                                           {{"type", "View"}, {"startVisible", true}},
                                           {{"type", "CanvasGroup"}}}},
                           {"children", children}};
    nlohmann::json canvas = {{"name", "Canvas"},
                             {"components", {{{"type", "Canvas"}, {"referenceResolution", {Width, Height}}}}},
                             {"children", {view}}};
    return {{"objects", {canvas}}};
}

void Raycasts(benchmark::State& state, bool stacked)
{
    if (!hk::bench::OpenHeadlessWindow(Width, Height)) {
        state.SkipWithError("no renderer");
        return;
    }
    UiWorld w(Tiles(stacked));
    if (!w.Load("Tiles")) {
        state.SkipWithError("the scene did not load");
        return;
    }
    std::vector<hk::RaycastResult> hits;
    // Tiles: points on four different tiles. Stacked: points inside all 200 elements.
    hk::Vec2 tilePoints[] = {{640, 360}, {10, 10}, {1270, 710}, {333, 444}};
    hk::Vec2 stackPoints[] = {{250, 250}, {300, 300}, {220, 380}, {399, 201}};
    hk::Vec2* points = stacked ? stackPoints : tilePoints;
    size_t n = 0;
    for (auto _ : state) {
        hk::RaycastAllGraphics(points[n++ % 4], hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["graphics"] = static_cast<double>(hk::Canvas::Sorted().front()->Graphics().size());
    state.counters["hits"] = static_cast<double>(hits.size());
}

void BM_RaycastOf200Elements(benchmark::State& state) { Raycasts(state, false); }
void BM_RaycastThrough200StackedElements(benchmark::State& state) { Raycasts(state, true); }

void BM_GalleryFrameSoftware1280x720(benchmark::State& state)
{
    if (!hk::bench::OpenHeadlessWindow(Width, Height)) {
        state.SkipWithError("no renderer");
        return;
    }
    UiWorld w(nullptr);
    if (!w.Load("UiGallery")) {
        state.SkipWithError("the gallery did not load");
        return;
    }
    SDL_Renderer* r = hk::Platform::Renderer();
    const hk::Vec2 screen{static_cast<float>(Width), static_cast<float>(Height)};
    for (int i = 0; i < 30; ++i) { // warm the shape and text caches
        hk::UiSystem::LayoutAll(screen);
        hk::UiSystem::DrawAll(r);
    }
    int madeBefore = hk::TextCache::Cache().MadeCount();
    int64_t frames = 0;
    for (auto _ : state) {
        hk::UiSystem::LayoutAll(screen);
        hk::UiSystem::DrawAll(r);
        SDL_RenderFlush(r);
        ++frames;
    }
    int made = hk::TextCache::Cache().MadeCount() - madeBefore;
    state.counters["textsMadePerFrame"] = frames > 0 ? static_cast<double>(made) / static_cast<double>(frames) : 0.0;
    state.counters["textTextures"] = hk::TextCache::Cache().Count();
    if (made != 0) state.SkipWithError("unchanged texts were rasterised again");
}

} // namespace

BENCHMARK(BM_RaycastOf200Elements)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_RaycastThrough200StackedElements)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_GalleryFrameSoftware1280x720)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
