#!/usr/bin/env bash
# Fuzzes the content loader, the scenario parser and the saved-game reader with libFuzzer
# (clang, AddressSanitizer and UndefinedBehaviorSanitizer on), each for a bounded time, from
# seeds taken from the game's own files. Fails on a crash, a sanitizer report, a hang (an input
# that takes more than FUZZ_TIMEOUT seconds) or an input that needs more than 2 GB; the input
# that did it is kept in build-fuzz/artifacts/ (add it, made small, to tests/fuzz/regressions/).
#   scripts/fuzz.sh                every target, FUZZ_SECONDS each (default 20)
#   scripts/fuzz.sh scenario prefs only these
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" --fuzz
dir="$root/build-fuzz"
jobs="$(nproc 2>/dev/null || echo 2)"
[ "$jobs" -gt 4 ] && jobs=4
seconds="${FUZZ_SECONDS:-20}"
timeout="${FUZZ_TIMEOUT:-10}"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(content scenario prefs)

mkdir -p "$dir"
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYWARD_FUZZ=ON \
  -DSKYWARD_BUILD_TESTS=OFF -DSKYWARD_BUILD_BENCH=OFF > "$dir/configure.log" 2>&1 ||
  { cat "$dir/configure.log"; exit 1; }
cmake --build "$dir" -j "$jobs" --target $(printf 'fuzz_%s ' "${targets[@]}")

mkdir -p "$dir/artifacts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
for t in "${targets[@]}"; do
  # Seeds: copies, so that nothing the fuzzer writes lands in the tree.
  mkdir -p "$work/$t/new" "$work/$t/seeds"
  case "$t" in
    content)
      for f in "$root"/content/missions/markers/*.json "$root"/content/rigs/*.json "$root"/content/settings.json \
               "$root"/content/scenes/showcase.json; do
        cp "$f" "$work/$t/seeds/$(echo "${f#"$root"/content/}" | tr / _)"
      done
      maxlen=16384 ;;
    scenario)
      cp "$root"/tests/scenarios/*.json "$root"/tests/fuzz/seeds/scenario/*.json "$work/$t/seeds/"
      maxlen=4096 ;;
    prefs)
      cp "$root"/tests/fuzz/seeds/prefs/* "$work/$t/seeds/"
      maxlen=16384 ;;
  esac
  cp "$root"/tests/fuzz/regressions/"$t"/* "$work/$t/seeds/" 2>/dev/null || true
  log="$dir/fuzz_$t.log"
  set +e
  ASAN_OPTIONS=detect_leaks=1 "$dir/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout="$timeout" \
    -rss_limit_mb=2048 -max_len="$maxlen" -print_final_stats=1 -artifact_prefix="$dir/artifacts/$t-" \
    "$work/$t/new" "$work/$t/seeds" > "$log" 2>&1
  rc=$?
  set -e
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
  if [ "$rc" -ne 0 ]; then
    echo "fuzz $t: FAILED (status $rc) after ${runs:-?} runs; the log is $log:"
    grep -E "ERROR|SUMMARY|Test unit written|timeout|out-of-memory" "$log" | head -20
    status=1
  else
    echo "fuzz $t: ${runs:-?} runs in ${seconds} s (${rate:-?} a second), no crash, hang or leak"
  fi
done
exit $status
