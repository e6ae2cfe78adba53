// The motion gallery stepped as a level plays it, every engine system but rendering, with every
// modifier at work: the chicks alarmed, the fishes let loose, the mover, spinner, fan, capped
// wheel, rope and roller in the scene, and the moon's gravity coming and going. Target: at least
// 500 times faster than real time on one core (25,000 frames of one 0.02 s physics step a second),
// and no heap allocation per step once the gallery has settled. The moon switching on or off (once
// every 300 steps) is the one exception: GameObject::SetActive copies the object's child list, two
// allocations a switch, 0.0067 a step.
#include "engine/core/EngineSystem.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "game/objects/Chasers.h"
#include "game/objects/Fleeing.h"
#include "support/TestWorld.h"

#include "bench/CountAllocations.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <memory>
#include <stdexcept>
#include <vector>

using hk::bench::allocations;

namespace {

constexpr double Step = 0.02;      // one physics step a frame: the dearest kind of frame
constexpr int SettleSteps = 250;    // 5 s: alarms sounded, fishes on their way, the first swings done

struct Gallery {
    hk::test::TestWorld t;
    std::vector<std::unique_ptr<hk::EngineSystem>> systems;
    hk::PhysicsSystem* physics = nullptr;

    Gallery()
    {
        for (auto& s : hk::CreateRegisteredSystems()) {
            if (dynamic_cast<hk::RenderSystem*>(s.get())) continue;
            if (auto* p = dynamic_cast<hk::PhysicsSystem*>(s.get())) physics = p;
            t.world.AddSystem(s.get());
            systems.push_back(std::move(s));
        }
        std::string error;
        hk::Scene* scene = t.world.LoadSceneNow("GalleryMotion", &error);
        if (!scene) throw std::runtime_error(error);
        // Every modifier at work from the first step, not only those the character reaches.
        std::vector<hk::RunFromPlayer*> runners;
        std::vector<hk::FollowPlayer*> fishes;
        scene->FindAll(runners, true);
        scene->FindAll(fishes, true);
        for (auto* r : runners) r->run = true;
        for (auto* f : fishes) f->SetEnabled(true);
        t.Step(SettleSteps, Step);
    }
    ~Gallery()
    {
        t.world.Clear();
        for (auto& s : systems) t.world.RemoveSystem(s.get());
    }

    int Awake() const
    {
        int awake = 0;
        for (const b2Body* b = physics->B2World().GetBodyList(); b; b = b->GetNext()) {
            if (b->GetType() != b2_staticBody && b->IsAwake()) ++awake;
        }
        return awake;
    }
};

void BM_GalleryMotionStep(benchmark::State& state)
{
    Gallery g;
    long before = allocations.load();
    long steps = 0;
    for (auto _ : state) {
        g.t.world.Frame(Step);
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(allocations.load() - before) / static_cast<double>(steps);
    state.counters["bodies"] = g.physics->BodyCount();
    state.counters["awake_at_end"] = g.Awake();
    state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(steps) * Step, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GalleryMotionStep)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    // Headless: no window, no sound card.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
