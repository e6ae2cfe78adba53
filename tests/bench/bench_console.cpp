// Whole drawn frames of the Playground at 1280x720 (software renderer, every system the game runs)
// with and without the debug console's overlay: absent, present but idle (developer mode off),
// initialised with only its trigger showing (the console closed), and open on its log. The closed
// console must cost no more than no console at all.
#include "engine/console/Console.h"
#include "engine/console/ConsoleOverlay.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

#include "bench/HeadlessMain.h"
#include "bench/HeadlessWindow.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

enum class Overlay { Absent, Idle, Closed, Open };

struct DrawnPlayground {
    hk::test::TestWorld t;
    std::vector<std::unique_ptr<hk::EngineSystem>> systems;

    explicit DrawnPlayground(Overlay overlay)
    {
        if (!hk::bench::OpenHeadlessWindow(1280, 720)) throw std::runtime_error("no headless window");
        hk::Console::Reset();
        for (auto& s : hk::CreateRegisteredSystems()) {
            if (overlay == Overlay::Absent && dynamic_cast<hk::ConsoleOverlay*>(s.get())) continue;
            t.world.AddSystem(s.get());
            systems.push_back(std::move(s));
        }
        t.world.SetRenderEachFrame(true);
        std::string error;
        if (!t.world.LoadSceneNow("Playground", &error)) throw std::runtime_error(error);
        if (overlay == Overlay::Closed || overlay == Overlay::Open) {
            hk::Console::Init();
            hk::Console::ShowTrigger();
            for (int i = 0; i < 60; ++i) hk::Log::Info("A line of the log view");
        }
        if (overlay == Overlay::Open) hk::Console::SetShown(true);
        t.Step(30);
    }
    ~DrawnPlayground()
    {
        t.world.Clear();
        for (auto& s : systems) t.world.RemoveSystem(s.get());
        systems.clear();
        hk::Console::Reset();
    }
};

void RunDrawn(benchmark::State& state, Overlay overlay)
{
    DrawnPlayground p(overlay);
    for (auto _ : state) p.t.world.Frame(1.0 / 60.0);
}

void BM_DrawnFrameNoConsole(benchmark::State& state) { RunDrawn(state, Overlay::Absent); }
void BM_DrawnFrameConsoleIdle(benchmark::State& state) { RunDrawn(state, Overlay::Idle); }
void BM_DrawnFrameConsoleClosed(benchmark::State& state) { RunDrawn(state, Overlay::Closed); }
void BM_DrawnFrameConsoleOpen(benchmark::State& state) { RunDrawn(state, Overlay::Open); }
BENCHMARK(BM_DrawnFrameNoConsole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnFrameConsoleIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnFrameConsoleClosed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnFrameConsoleOpen)->Unit(benchmark::kMicrosecond);

} // namespace

HK_BENCHMARK_HEADLESS_MAIN()
