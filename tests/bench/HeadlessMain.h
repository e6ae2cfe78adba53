// The main of a benchmark program that runs the game's systems without a window or a sound card:
// offscreen video and dummy audio unless the environment says otherwise.
#pragma once

#include <benchmark/benchmark.h>
#include <cstdlib>

#define HK_BENCHMARK_HEADLESS_MAIN()                    \
    int main(int argc, char** argv)                     \
    {                                                   \
        setenv("SDL_VIDEODRIVER", "offscreen", 0);      \
        setenv("SDL_AUDIODRIVER", "dummy", 0);          \
        benchmark::Initialize(&argc, argv);             \
        benchmark::RunSpecifiedBenchmarks();            \
        benchmark::Shutdown();                          \
        return 0;                                       \
    }
