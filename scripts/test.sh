#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, then the level verifier.
# SANITIZE=1 runs the same suite under address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check_layers.sh
preset=release
if [[ ${SANITIZE:-0} == 1 ]]; then
  preset=sanitize
  # Memory errors and undefined behaviour stop the run; leaks at exit are not checked: SDL's
  # offscreen driver, HarfBuzz and FluidSynth keep allocations until the process ends, some in
  # libraries already unloaded, where no suppression can name them.
  export ASAN_OPTIONS=detect_leaks=0
fi
# The game and the test programs only: benchmarks are built by scripts/build.sh and run by hand.
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target hookling hookling_tests
# OMP: the music synthesiser's OpenMP workers sleep when idle instead of spinning on every core.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy OMP_WAIT_POLICY=PASSIVE
ctest --preset "$preset"
if [[ $preset == release ]]; then
  build/release/hookling verify
fi
