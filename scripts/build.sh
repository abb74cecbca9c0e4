#!/usr/bin/env bash
# Configures and builds one flavour of the project.
#   scripts/build.sh            release-with-debug-info build in build/
#   scripts/build.sh --sanitize AddressSanitizer + UBSan build in build-asan/
#   scripts/build.sh --game     only the game itself in build/ (no tests or benchmarks)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"

dir="$root/build"
# Warnings are errors here, as in CI. The game alone is built with the same settings, so
# play.sh and test.sh share one build.
args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYWARD_WERROR=ON)
target=()
case "${1:-}" in
  --sanitize)
    dir="$root/build-asan"
    # The benchmarks measure the normal build; under the sanitizers they would only cost time.
    args=(-DCMAKE_BUILD_TYPE=Debug -DSKYWARD_SANITIZE=ON -DSKYWARD_WERROR=ON -DSKYWARD_BUILD_BENCH=OFF)
    ;;
  --game) target=(--target skyward) ;;
esac
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$root" -B "$dir" "${args[@]}" >/dev/null
cmake --build "$dir" -j "$jobs" "${target[@]}"
