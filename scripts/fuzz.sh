#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address and undefined-behaviour sanitizers) and runs each for
# a given time, in parallel, seeded from content/ and the regression cases in tests/fuzz/corpus/.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     default 60 s each, every target
#   JOBS=2       targets run at once (default 2)
#   FUZZ_SEED=N  libFuzzer's random seed (default 0: a new one each run; CI fixes it)
#   FUZZ_OUT=DIR work folder (default build/fuzz/runs): grown corpora, logs, crash files
#
# Targets: scene, input_script, command_line, device_profile, save_reader, remote_settings.
# Exits non-zero when any target crashed, leaked a timeout or ran out of memory; the crash input is
# left in FUZZ_OUT/<target>/ (replay: build/fuzz/tests/fuzz/fuzz_<target> FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(scene input_script command_line device_profile save_reader remote_settings)
fi
jobs=${JOBS:-2}
out=${FUZZ_OUT:-build/fuzz/runs}

scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/#/fuzz_}"

# Seeds: the shipped files each parser reads, plus the cases that once broke it.
seed() {
  local target=$1 dir=$2
  mkdir -p "$dir"
  cp tests/fuzz/corpus/"$target"/* "$dir"/ 2>/dev/null || true
  case $target in
    scene)
      for f in content/scenes/*.json content/prefabs/*.json; do
        (($(stat -c %s "$f") <= 65536)) && cp "$f" "$dir/$(basename "$(dirname "$f")")-$(basename "$f")"
      done ;;
    input_script) cp content/solutions/*.input "$dir"/ ;;
    remote_settings) cp content/GameVersionData*.json "$dir"/ ;;
  esac
}

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

run_one() {
  local target=$1 dir=$out/$1
  mkdir -p "$dir/corpus" "$dir/seeds"
  seed "$target" "$dir/seeds"
  local max_len=4096
  [[ $target == scene ]] && max_len=65536
  if build/fuzz/tests/fuzz/fuzz_"$target" "$dir/corpus" "$dir/seeds" -max_total_time="$seconds" -seed="${FUZZ_SEED:-0}" -timeout=20 \
      -rss_limit_mb=2560 -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$dir/" \
      >"$dir/log.txt" 2>&1; then
    echo ok >"$dir/status"
  else
    echo failed >"$dir/status"
  fi
}

running=0
for t in "${targets[@]}"; do
  rm -f "$out/$t/status"
  run_one "$t" &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

failed=0
printf '%-16s %-7s %12s %10s %8s %8s\n' target result executions exec/s cov corpus
for t in "${targets[@]}"; do
  log=$out/$t/log.txt
  status=$(cat "$out/$t/status" 2>/dev/null || echo failed)
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo 0)
  corpus=$(find "$out/$t/corpus" -type f | wc -l)
  printf '%-16s %-7s %12s %10s %8s %8s\n' "$t" "$status" "${execs:-0}" "${rate:-0}" "${cov:-0}" "$corpus"
  if [[ $status != ok ]]; then
    failed=1
    grep -m1 -E 'ERROR: (AddressSanitizer|libFuzzer|UndefinedBehaviorSanitizer)|runtime error' "$log" || tail -5 "$log"
  fi
done
if ((failed)); then
  echo "fuzz: a target failed; its input is in $out/<target>/ (crash-*, timeout-*, oom-*)"
  exit 1
fi
echo "fuzz: ${#targets[@]} passed, 0 failed"
