#!/usr/bin/env bash
# Determinism check: replays each level's stored solution twice with the same binary, seed and
# window, and compares the two traces line by line (a hash per level). Physics, the level flow,
# sounds and menus must come out the same; only wall-clock stamps (dates, durations in ms in log lines) and the install's
# random user id are left out.
#
#   tools/determinism.sh [BINARY] [SCENE_NUMBER...]   default build/release/hookling, every solution
#   JOBS=N                                             replays at once (default: the cores)
#
# Prints one line per level (scene, level, trace hash, same/DIFFERENT) and exits 1 on a difference.
set -uo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/hookling}
shift || true
jobs=${JOBS:-$(nproc)}
work=$(mktemp -d /tmp/hookling-determinism.XXXXXX)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy BIN=$bin WORK=$work

# The play order: the numbers of levelScenes in the main scene, one level after another.
awk '/"levelScenes"/ {on = 1; next} on && /\]/ {exit} on {gsub(/[^0-9]/, ""); if ($0 != "") print ++n, $0}' \
  content/scenes/Main.json >"$work/order"

scenes=("$@")
if ((${#scenes[@]} == 0)); then
  for f in content/solutions/Level*.input; do
    n=${f##*/Level}
    n=${n%.input}
    [[ $n =~ ^[0-9]+$ ]] && scenes+=("$n")
  done
fi

replay() {
  local scene=$1 level=$2 run=$3
  local script=content/solutions/Level$scene.input data=$WORK/data-$scene-$run
  local last
  last=$(awk '$1 ~ /^[0-9.]+$/ && $1 > m {m = $1} END {print m + 3}' "$script")
  "$BIN" --headless --trace --open-level "$level" --input "$script" --data-dir "$data" --seconds "$last" \
    --seed 1 --window 1280x720 2>/dev/null |
    grep -vE '"key":"FirstOpenDataTime"|"kind":"log".*[0-9] ms' | sed -E 's/\b[0-9A-Z]{16}\b/<user id>/g; s/[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}/<date>/g' >"$WORK/trace-$scene-$run"
}
export -f replay

for s in "${scenes[@]}"; do
  level=$(awk -v s="$s" '$2 == s {print $1; exit}' "$work/order")
  [[ -z $level ]] && { echo "Level$s: not in the play order, skipped"; continue; }
  echo "$s $level 1"
  echo "$s $level 2"
done | xargs -P "$jobs" -L 1 bash -c 'replay "$@"' _

different=0 same=0
printf '%-10s %-6s %-18s %s\n' scene level trace result
for s in "${scenes[@]}"; do
  [[ -f $work/trace-$s-1 ]] || continue
  level=$(awk -v s="$s" '$2 == s {print $1; exit}' "$work/order")
  h1=$(sha256sum <"$work/trace-$s-1" | cut -c1-16)
  h2=$(sha256sum <"$work/trace-$s-2" | cut -c1-16)
  lines=$(wc -l <"$work/trace-$s-1")
  if [[ $h1 == "$h2" && $lines -gt 0 ]]; then
    printf '%-10s %-6s %-18s same (%s lines)\n' "Level$s" "$level" "$h1" "$lines"
    same=$((same + 1))
  else
    printf '%-10s %-6s %-18s DIFFERENT from %s\n' "Level$s" "$level" "$h1" "$h2"
    diff "$work/trace-$s-1" "$work/trace-$s-2" | head -4
    different=$((different + 1))
  fi
done
echo "determinism: $same passed, $different failed"
((different == 0))
