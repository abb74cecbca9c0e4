#!/usr/bin/env bash
# Builds everything (installing what it needs) and runs every test.
#   scripts/test.sh             normal build
#   scripts/test.sh --sanitize  AddressSanitizer + UBSan build
#   scripts/test.sh --web       the browser build (scripts/web.sh), played in headless Chromium
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = "--web" ]; then
  "$root/scripts/web.sh"
  cd "$root/tests/web"
  # The driver comes from the npm registry at the version the lock file pins; it drives the
  # system's Chromium and downloads no browser of its own.
  npm ci --no-audit --no-fund --loglevel=error
  exec node --test
fi
"$root/scripts/build.sh" "$@"
dir="$root/build"
[ "${1:-}" = "--sanitize" ] && dir="$root/build-asan"
jobs="$(nproc 2>/dev/null || echo 2)"
cd "$dir"
ctest --output-on-failure -j "$jobs"
