#!/usr/bin/env bash
# Configures and builds one flavour of the project.
#   scripts/build.sh            release-with-debug-info build in build/
#   scripts/build.sh --sanitize AddressSanitizer + UBSan build in build-asan/
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"

dir="$root/build"
# Warnings are errors here, as in CI.
args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYWARD_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
  dir="$root/build-asan"
  args=(-DCMAKE_BUILD_TYPE=Debug -DSKYWARD_SANITIZE=ON -DSKYWARD_WERROR=ON)
fi
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$root" -B "$dir" "${args[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
