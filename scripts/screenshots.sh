#!/usr/bin/env bash
# Takes headless screenshots of the Sandbox scene into build/screenshots (kept out of git):
# 960x640 (the field fills the screen) and 2400x1080 (wider than the widest picture: bars left and
# right), each at 1 s and 10 s, plus the screen filter off and on (through the render test).
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build/release; build it first)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
out=build/screenshots
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

for size in 960x640 2400x1080; do
  "$build/hookling" --headless --scene Sandbox --window "$size" --seconds 10 --data-dir "$data" \
    --screenshot "$out/Sandbox-$size-1s.png@1" --screenshot "$out/Sandbox-$size-10s.png@10" >/dev/null
done
HOOKLING_SCREENSHOT_DIR="$PWD/$out" "$build/tests/game_tests" \
  --gtest_filter='ScreenFilterSwitch.*' --gtest_brief=1 >/dev/null
ls -1 "$out"/Sandbox-*.png
