#!/usr/bin/env bash
# Kill -9 torture of the save file: starts the real game again and again with a new open level to
# store (--open-level), kills it at a random moment of its start-up (often in the middle of the
# save), then reads the data folder back with a fresh start and checks that it holds either the
# state before the killed run or the one it was saving, and that nothing was set aside as damaged.
#
#   tools/torture_saves.sh [KILLS] [BINARY]     default 300 kills, build/release/hookling
#   MAX_DELAY_MS=1200                           kills land between 0 and this after the launch
#
# Prints kills, how many found the new state and the old, and losses (must be 0); exits 1 on a loss.
set -uo pipefail
kills=${1:-300}
bin=${2:-build/release/hookling}
max_delay_ms=${MAX_DELAY_MS:-1200}
data=$(mktemp -d /tmp/hookling-torture.XXXXXX)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# The open level a fresh start reads from the folder (the first `level` trace line).
stored_level() {
  "$bin" --headless --seconds 0 --trace --data-dir "$data" 2>"$data.err" |
    grep -m1 -o '"kind":"level","current":[0-9]*,"open":[0-9]*' | grep -o '[0-9]*$'
}

old=$(stored_level)
old=${old:-1}
found_new=0 found_old=0 losses=0
for ((k = 1; k <= kills; ++k)); do
  new=$((2 + k % 9))
  ((new == old)) && new=$((new + 1))
  "$bin" --headless --seconds 5 --open-level "$new" --data-dir "$data" >/dev/null 2>&1 &
  pid=$!
  delay_ms=$((RANDOM % (max_delay_ms + 1)))
  sleep "$(printf '0.%03d' "$delay_ms")"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  now=$(stored_level)
  if ls "$data" | grep -q '\.damaged-'; then
    echo "kill $k after ${delay_ms} ms: a save was set aside as damaged: $(ls "$data" | grep damaged)"
    losses=$((losses + 1))
    rm -f "$data"/*.damaged-*
  fi
  if [[ $now == "$new" ]]; then
    found_new=$((found_new + 1))
    old=$new
  elif [[ $now == "$old" ]]; then
    found_old=$((found_old + 1))
  else
    echo "kill $k after ${delay_ms} ms: found open level '${now}', expected ${old} or ${new}; $(head -c 300 "$data.err")"
    losses=$((losses + 1))
    [[ -n $now ]] && old=$now
  fi
done
rm -f "$data.err"
echo "torture: ${kills} kills, ${found_new} found the new state, ${found_old} the old, ${losses} losses"
((losses == 0))
