// The Playground with the hook cycling (stick, swing, release, bounce, return), every engine system
// but rendering: the whole frame of the player's components, the level pointer and camera,
// physics and contact classification. Also the contact classification alone, with its heap
// allocations counted (it must reuse its buffer and allocate nothing).
#include "engine/core/EngineSystem.h"
#include "engine/core/World.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/RenderSystem.h"
#include "game/input/LevelPointer.h"
#include "game/player/BodyCollision.h"
#include "game/player/PlayerHook.h"
#include "support/TestWorld.h"

#include "bench/CountAllocations.h"
#include "bench/HeadlessMain.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>
#include <vector>

using hk::bench::allocations;

namespace {

using hk::Touch;
using hk::TouchPhase;
using hk::Vec2;

// One press of the cycle: where (world units), from which frame, for how many frames.
struct Press {
    int from, frames;
    Vec2 at;
};

// Two and a half seconds at 60 frames a second: hook the left ceiling and swing, let go, bounce
// off the "Bounce" wall with the finger held (it re-fires), let go, then a shot into empty space.
constexpr int CycleFrames = 150;
constexpr Press Cycle[] = {
    {0, 60, {-5.0f, 3.95f}},
    {75, 35, {1.2f, -0.5f}},
    {120, 25, {-1.0f, 3.0f}},
};

// Feeds the level pointer one finger that follows the cycle, as the touch input would.
struct Finger {
    int frame = 0;
    int id = 0;
    bool down = false;

    std::vector<Touch> touches; // reused: the bench's own feeding allocates nothing

    const std::vector<Touch>& Touches()
    {
        touches.clear();
        int f = frame % CycleFrames;
        const Press* press = nullptr;
        for (const Press& p : Cycle) {
            if (f >= p.from && f < p.from + p.frames) press = &p;
        }
        Touch t;
        t.id = id;
        if (press) {
            if (!down) {
                ++id;
                t.id = id;
            }
            t.phase = down ? TouchPhase::Stationary : TouchPhase::Began;
            t.position = t.startPosition = press->at;
            touches.push_back(t);
            down = true;
        } else if (down) {
            t.phase = TouchPhase::Ended;
            touches.push_back(t);
            down = false;
        }
        ++frame;
        return touches;
    }
};

struct Playground {
    hk::test::TestWorld t;
    std::vector<std::unique_ptr<hk::EngineSystem>> systems;
    Finger finger;
    long hookStates = 0;

    Playground()
    {
        // Every system the game runs, but nothing is drawn.
        for (auto& s : hk::CreateRegisteredSystems()) {
            if (dynamic_cast<hk::RenderSystem*>(s.get())) continue;
            t.world.AddSystem(s.get());
            systems.push_back(std::move(s));
        }
        std::string error;
        if (!t.world.LoadSceneNow("Playground", &error)) throw std::runtime_error(error);
        t.Step(30);
        hk::PlayerHook::IdleEvent.Subscribe([this] { ++hookStates; }, this);
        hk::PlayerHook::ForwardFlightEvent.Subscribe([this] { ++hookStates; }, this);
        hk::PlayerHook::BackFlightEvent.Subscribe([this] { ++hookStates; }, this);
    }
    ~Playground()
    {
        hk::PlayerHook::IdleEvent.UnsubscribeOwner(this);
        hk::PlayerHook::ForwardFlightEvent.UnsubscribeOwner(this);
        hk::PlayerHook::BackFlightEvent.UnsubscribeOwner(this);
        t.world.Clear();
        for (auto& s : systems) t.world.RemoveSystem(s.get());
    }

    void Frame(double dt)
    {
        if (hk::LevelPointer* pointer = hk::LevelPointer::instance) {
            pointer->Step(
                finger.Touches(), [](const Touch&) { return true; }, [](Vec2 world) { return world; });
        }
        t.world.Frame(dt);
    }
};

void RunPlayground(benchmark::State& state, double dt)
{
    Playground p;
    long before = allocations.load();
    long frames = 0;
    for (auto _ : state) {
        p.Frame(dt);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
    state.counters["hook_states_per_s"] = benchmark::Counter(static_cast<double>(p.hookStates) / (static_cast<double>(frames) * dt));
}

// Frames as the game runs them: 1/60 s, a physics step in two frames out of three.
void BM_PlaygroundFrame(benchmark::State& state) { RunPlayground(state, 1.0 / 60.0); }
BENCHMARK(BM_PlaygroundFrame)->Unit(benchmark::kMicrosecond);

// Frames of 0.02 s: every frame carries a physics step, the dearest kind of frame.
void BM_PlaygroundFrameWithPhysicsStep(benchmark::State& state) { RunPlayground(state, 0.02); }
BENCHMARK(BM_PlaygroundFrameWithPhysicsStep)->Unit(benchmark::kMicrosecond);

// One physics step's classification of a body pressed by two records of eight points each.
void BM_BodyCollisionClassifyStep(benchmark::State& state)
{
    hk::test::TestWorld t;
    auto* body = t.world.CreateScene("Bench").CreateObject("Body").AddComponent<hk::BodyCollision>();
    std::vector<hk::ContactPoint2D> floor(8), wall(8);
    for (int i = 0; i < 8; ++i) {
        floor[static_cast<size_t>(i)].point = {0.1f * static_cast<float>(i) - 0.4f, -0.5f};
        floor[static_cast<size_t>(i)].normal = {0.0f, 1.0f};
        floor[static_cast<size_t>(i)].normalImpulse = 0.2f;
        wall[static_cast<size_t>(i)].point = {0.5f, 0.05f * static_cast<float>(i)};
        wall[static_cast<size_t>(i)].normal = {1.0f, 0.0f};
    }
    hk::Collision2D onFloor, onWall;
    onFloor.SetContacts(floor.data(), 8);
    onWall.SetContacts(wall.data(), 8);

    long before = allocations.load();
    long steps = 0;
    for (auto _ : state) {
        body->BeginStep();
        body->AddContact(onFloor, true);
        body->AddContact(onWall, false);
        benchmark::DoNotOptimize(body->landed);
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(allocations.load() - before) / static_cast<double>(steps);
}
BENCHMARK(BM_BodyCollisionClassifyStep);

} // namespace

HK_BENCHMARK_HEADLESS_MAIN()
