#!/usr/bin/env bash
# Soak: one game plays level after level for a long stretch of game time under random touches
# (fired anywhere on the field, held 0.1 to 2 s), so it falls, restarts, passes and moves on again
# and again; its resident memory is sampled as it goes.
#
#   tools/soak.sh [GAME_SECONDS] [BINARY]     default 1800 s of game time, build/release/hookling
#   SEED=1                                    the touches' random seed
#   SAMPLES=FILE                              also write every memory sample (kB, one a line) there
#
# Prints level attempts, passes, crashes (a non-zero exit) and the memory after warm-up (a tenth
# of the run) and at the end; exits 1 on a crash or when memory grew by more than 20 % after warm-up.
set -uo pipefail
seconds=${1:-1800}
bin=${2:-build/release/hookling}
seed=${SEED:-1}
work=$(mktemp -d /tmp/hookling-soak.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The music is soaked too: the dummy driver would leave the audio device closed, SDL's disk writer
# mixes everything (music decodes included) into nothing.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null

# Touches from 1.5 s on: a press at a random point of the screen (but the pause button's corner),
# a release, a pause; play never leaves for the main menu. Every
# 12 s the pause menu restarts the level (Escape, Down to "Restart", Enter), every fourth time it
# skips to the next one instead (the first Down picks "Continue", the next ones move down).
awk -v seed="$seed" -v end="$seconds" 'BEGIN {
  srand(seed); t = 1.5; menu = 12; n = 0
  while (t < end - 2) {
    if (t >= menu) {
      printf "%.2f key escape\n", t; t += 0.6
      downs = (++n % 4 == 0) ? 4 : 2
      for (i = 0; i < downs; ++i) { printf "%.2f key down\n", t; t += 0.2 }
      printf "%.2f key enter\n", t; t += 1.5
      menu = t + 12
      continue
    }
    # Screen pixels of the 1280 x 720 window, never the corner of the pause button: a random
    # press there opened the pause menu, and the next ones reached Main menu, Quit and its Yes,
    # which ended a run after 106 s (seed 3). World points would not do: the camera moves.
    x = 1280 * rand(); y = 720 * rand()
    if (x > 1090 && y < 200) y += 200
    printf "%.2f down 1 %.0f %.0f\n", t, x, y
    t += 0.1 + 1.9 * rand(); printf "%.2f up 1\n", t
    t += 0.05 + 0.6 * rand()
  }
}' >"$work/soak.input"

"$bin" --headless --fixed-dt 0.0166666667 --seconds "$seconds" --trace --open-level 2 --seed "$seed" \
  --data-dir "$work/data" --input "$work/soak.input" >"$work/trace" 2>"$work/err" &
pid=$!
samples=()
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  [[ -n $rss ]] && samples+=("$rss")
  sleep 0.2
done
wait "$pid"
status=$?
[[ -n ${SAMPLES:-} ]] && printf '%s\n' "${samples[@]}" >"$SAMPLES"

attempts=$(grep -c '"kind":"flow","state":"StartLevel"' "$work/trace")
passes=$(grep -c '"kind":"flow","state":"PassLevel"' "$work/trace")
levels=$(grep -o '"kind":"level","current":[0-9]*' "$work/trace" | sort -u | wc -l)
n=${#samples[@]}
warm=${samples[$((n / 10))]:-0}
last=${samples[$((n - 1))]:-0}
peak=0
for s in "${samples[@]}"; do ((s > peak)) && peak=$s; done
crashes=$((status == 0 ? 0 : 1))
echo "soak: ${seconds} s of game time, ${attempts} level attempts, ${passes} passes, ${levels} levels reached, ${crashes} crashes (exit ${status})"
echo "soak: memory ${warm} kB after warm-up, ${last} kB at the end, ${peak} kB at most (${n} samples)"
# A run that stopped early (its input reached Quit) soaked nothing, whatever its memory says.
ended=$(tail -n 50 "$work/trace" | grep -o '"t":[0-9.]*' | tail -1 | cut -d: -f2)
if ((status == 0)) && awk -v t="${ended:-0}" -v s="$seconds" 'BEGIN { exit !(t < s - 1) }'; then
  echo "soak: the game stopped after ${ended:-0} s of the ${seconds}: not a soak"
  exit 1
fi
if ((crashes)); then
  tail -5 "$work/err"
  exit 1
fi
if ((warm > 0 && last > warm * 12 / 10)); then
  echo "soak: memory grew by more than 20 % after warm-up"
  exit 1
fi
