// The themed props' galleries stepped as the game steps them, with every system but drawing, every
// body kept awake (a sleeping body costs next to nothing, so this is the worst case).
// GalleryPropsThemed: twelve props, their 18 bodies and the character's 4; the gun and the snowman
// firing, the trap throwing its plates. GalleryProps: eleven props, 33 bodies with the character's (17
// of them the wall's frozen bricks); the brooms sweeping, the balloon and the bird swinging,
// the first anvil dropped.
// Target: at least 500 times faster than real time on one core, i.e. 25,000 frames of one 0.02 s
// physics step a second, and no heap allocation per step once the scene has settled.
#include "engine/core/EngineSystem.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "support/TestWorld.h"

#include "bench/CountAllocations.h"
#include "bench/HeadlessMain.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>
#include <vector>

using hk::bench::allocations;

namespace {

constexpr double Step = 0.02;
constexpr int SettleFrames = 500; // 10 s: every plate thrown, the gun and snowballs in their rounds

struct Gallery {
    hk::test::TestWorld t;
    std::vector<std::unique_ptr<hk::EngineSystem>> systems;
    std::vector<hk::Rigidbody2D*> bodies;

    explicit Gallery(const char* sceneName)
    {
        for (auto& s : hk::CreateRegisteredSystems()) {
            if (dynamic_cast<hk::RenderSystem*>(s.get())) continue;
            t.world.AddSystem(s.get());
            systems.push_back(std::move(s));
        }
        std::string error;
        hk::Scene* scene = t.world.LoadSceneNow(sceneName, &error);
        if (!scene) throw std::runtime_error(error);
        scene->FindAll(bodies, true);
        bodies.reserve(bodies.size());
        for (int i = 0; i < SettleFrames; ++i) Frame();
    }
    ~Gallery()
    {
        t.world.Clear();
        for (auto& s : systems) t.world.RemoveSystem(s.get());
    }

    void Frame()
    {
        for (hk::Rigidbody2D* b : bodies) b->WakeUp();
        t.world.Frame(Step);
    }
};

void BM_GalleryAwake(benchmark::State& state, const char* sceneName)
{
    Gallery g(sceneName);
    const long before = allocations.load();
    long frames = 0;
    for (auto _ : state) {
        g.Frame();
        ++frames;
    }
    const long allocs = allocations.load() - before; // before the counters below allocate their own
    int awake = 0;
    for (const hk::Rigidbody2D* b : g.bodies) awake += b->IsAwake();
    state.counters["bodies"] = static_cast<double>(g.bodies.size());
    state.counters["awake"] = awake;
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(frames) * Step, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_GalleryAwake, GalleryPropsThemed, "GalleryPropsThemed")->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK_CAPTURE(BM_GalleryAwake, GalleryProps, "GalleryProps")->Unit(benchmark::kMicrosecond)->MinTime(3.0);

} // namespace

HK_BENCHMARK_HEADLESS_MAIN()
