#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer + UBSan + leak detection) in
# build-fuzz/ and runs each for a given time. Usage:
#   scripts/fuzz.sh [--seconds N] [--jobs J] [--timeout S] [--corpus-only] [target...]
# Targets: profile game_config settings script replay (default: all five). Each runs N seconds
# (default 60) with J processes (default 1) at the lowest priority, on a working corpus in
# build-fuzz/corpus/<target> that starts from the seeds in fuzz/corpus/<target>; --corpus-only
# keeps the seeds untouched and runs on them alone (what CI does). New crashes land in
# build-fuzz/crashes/<target>/ and fail the run. A line per target goes to build-fuzz/fuzz-log.tsv:
# date, target, seconds it ran, processes, inputs run, crashes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=60
jobs=1
corpusOnly=0
# An input that takes longer than this many seconds is a failure, once it takes that long again
# when run on its own (see below). A long run on a machine shared with others may want more.
timeout=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --corpus-only) corpusOnly=1; shift ;;
    --timeout) timeout="$2"; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(profile game_config settings script replay)

bash "$root/scripts/install-deps.sh"
dir="$root/build-fuzz"
cmake -S "$root/fuzz" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$dir" -j "${QUORVANE_JOBS:-4}" >/dev/null

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=0
for target in "${targets[@]}"; do
  binary="$dir/${target}_fuzzer"
  [ -x "$binary" ] || { echo "fuzz.sh: no target $target" >&2; exit 2; }
  seeds="$root/fuzz/corpus/$target"
  work="$dir/corpus/$target"
  crashes="$dir/crashes/$target"
  mkdir -p "$work" "$crashes"
  corpora=("$work" "$seeds")
  # Only the seeds, read-only: a working corpus of its own that starts empty each time (and
  # leaves a long run's corpus alone).
  if [ "$corpusOnly" = 1 ]; then work="$dir/ci-corpus/$target"; rm -rf "$work"; mkdir -p "$work"; corpora=("$work" "$seeds"); fi
  logs="$dir/logs/$target"
  [ "$corpusOnly" = 1 ] && logs="$dir/ci-logs/$target"
  mkdir -p "$logs"
  rm -f "$logs"/*.log
  before=$(find "$crashes" -type f | wc -l)
  began=$(date +%s)
  status=0
  round=0
  # Inputs up to 256 KiB: enough to reach every depth and length limit of the readers.
  # A single input that takes more than --timeout seconds counts as a failure (a time-out), once
  # it takes that long again when run alone at normal priority: at the lowest priority on a busy
  # machine a quick input can wait longer than that for a processor. A time-out that does not
  # come again goes to build-fuzz/unconfirmed/<target>/ and the run goes on for the time left.
  while :; do
    left=$(( seconds - ($(date +%s) - began) ))
    [ "$left" -gt 0 ] || break
    round=$((round + 1))
    known=$(find "$crashes" -type f | sort)
    set +e
    # With -jobs each worker writes fuzz-<n>.log into the current folder: the target's own.
    (cd "$logs" && nice -n 19 "$binary" "${corpora[@]}" -dict="$root/fuzz/$target.dict" -max_len=262144 -timeout="$timeout" \
      -rss_limit_mb=2048 -max_total_time="$left" -jobs="$jobs" -workers="$jobs" \
      -artifact_prefix="$crashes/" -print_final_stats=1 >"$logs/main.log" 2>&1)
    status=$?
    set -e
    # Each round's logs are kept under names of their own (the next round writes the same ones).
    for log in "$logs"/*.log; do
      case "$(basename "$log")" in round-*) ;; *) mv "$log" "$logs/round-$round-$(basename "$log")" ;; esac
    done
    [ "$status" -ne 0 ] || break
    fresh=$(comm -13 <(echo "$known") <(find "$crashes" -type f | sort) | grep . || true)
    # Only time-outs are timed again; anything else (a crash, a leak, a broken property) stands.
    [ -n "$fresh" ] || break
    if echo "$fresh" | grep -qv '/timeout-'; then break; fi
    confirmed=0
    for input in $fresh; do
      again=0
      for attempt in 1 2 3; do
        if timeout -k 5 $((timeout + 60)) "$binary" -timeout="$timeout" -runs=1 -artifact_prefix="$logs/retime-" "$input" \
          >"$logs/retime-$(basename "$input").log" 2>&1; then
          again=1
          break
        fi
      done
      if [ "$again" = 1 ]; then
        mkdir -p "$dir/unconfirmed/$target"
        mv "$input" "$dir/unconfirmed/$target/"
        echo "$target: $(basename "$input") ran in time alone; kept in build-fuzz/unconfirmed/$target, not counted" >&2
      else
        confirmed=1
      fi
    done
    [ "$confirmed" = 0 ] || break
    status=0
  done
  runs=$(cat "$logs"/*.log | grep -ho 'stat::number_of_executed_units: *[0-9]*' | awk '{s+=$2} END {print s+0}')
  after=$(find "$crashes" -type f | wc -l)
  found=$((after - before))
  elapsed=$(( $(date +%s) - began ))
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$(date -u +%FT%TZ)" "$target" "$elapsed" "$jobs" "$runs" "$found" >>"$dir/fuzz-log.tsv"
  echo "$target: $elapsed s x $jobs processes, $runs inputs, $found new crashes (exit $status)"
  if [ "$found" -gt 0 ] || [ "$status" -ne 0 ]; then
    failed=1
    grep -h -A20 -E 'ERROR|property broken|timeout' "$logs"/*.log | head -60 >&2 || true
  fi
done
exit "$failed"
