// Costs the outside services put on the main thread: the network watch's interface listing (once
// a second), the per-frame reachability read, an event written to the outbox, and a settings
// transfer from a file (on a worker in the game; timed here on the benchmark's thread).
#include "services/analytics/Outbox.h"
#include "services/connectivity/Reachability.h"
#include "services/core/Http.h"
#include "services/remotesettings/RemoteSettings.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

fs::path BenchFolder()
{
    fs::path dir = fs::temp_directory_path() / "hookling-bench-services";
    fs::create_directories(dir);
    return dir;
}

void BM_ListInterfaces(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(hk::InterfaceReachability::AnyLinkUp());
}
BENCHMARK(BM_ListInterfaces);

void BM_ReachabilityReadPerFrame(benchmark::State& state)
{
    hk::InterfaceReachability watch;
    double now = 0.0;
    for (auto _ : state) {
        now += 1.0 / 60.0; // one frame; the interfaces are listed again once a second
        watch.Poll(now);
        benchmark::DoNotOptimize(watch.IsReachable());
    }
}
BENCHMARK(BM_ReachabilityReadPerFrame);

// Arg 0: an outbox with room; 1: a full one (an endpoint down for long), which drops as it adds.
void BM_OutboxAddLevelCompleted(benchmark::State& state)
{
    fs::path file = BenchFolder() / "outbox.jsonl";
    fs::remove(file);
    hk::OutboxDef def;
    def.service = "analytics";
    def.file = file.string();
    def.maxEvents = state.range(0) == 1 ? 2000 : 100000000;
    hk::Outbox outbox(def);
    nlohmann::json params{{"levelIndex", 12}, {"levelScene", 12}, {"completedForTheFirstTime", 1},
                          {"completedWithSkip", 0}, {"completionTime", 12.34000015258789},
                          {"completedAfterAllLevelsCompleted", 0}};
    if (state.range(0) == 1) {
        for (size_t i = 0; i < def.maxEvents; ++i) outbox.Add("levelCompleted", params);
    }
    for (auto _ : state) outbox.Add("levelCompleted", params);
    fs::remove(file);
}
BENCHMARK(BM_OutboxAddLevelCompleted)->Arg(0)->Arg(1);

void BM_FetchSettingsFromAFile(benchmark::State& state)
{
    fs::path file = BenchFolder() / "rc.json";
    std::ofstream(file) << R"({"RateAppAfterLevel": 12, "SlowDeviceGPUs": "Adreno (TM) 615, Adreno (TM) 510"})";
    hk::HttpRequest request;
    request.url = "file://" + file.string();
    request.allowFile = true;
    std::atomic<bool> cancel{false};
    for (auto _ : state) benchmark::DoNotOptimize(hk::HttpPerform(request, cancel).ok);
}
BENCHMARK(BM_FetchSettingsFromAFile);

} // namespace

BENCHMARK_MAIN();
