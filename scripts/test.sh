#!/usr/bin/env bash
# Builds everything (installing what it needs) and runs every test.
#   scripts/test.sh             normal build
#   scripts/test.sh --sanitize  AddressSanitizer + UBSan build
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" "$@"
dir="$root/build"
[ "${1:-}" = "--sanitize" ] && dir="$root/build-asan"
jobs="$(nproc 2>/dev/null || echo 2)"
cd "$dir"
ctest --output-on-failure -j "$jobs"
