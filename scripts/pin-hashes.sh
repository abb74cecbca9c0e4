#!/usr/bin/env bash
# Regenerates tests/pinned-hashes.txt: the stateHash of the pinned scenario flights and the
# trace hash of the physics scene. Run it in the commit that changes the flight model or the
# physics on purpose, and commit the file with the change.
#   scripts/pin-hashes.sh [BUILD_DIR]     (default: build/, built first)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target scenario_tests physics_tests
# One at a time: each test rewrites its own lines of the one file.
SKYWARD_PIN_HASHES=1 ctest --test-dir "$build" -R 'Pinned' --output-on-failure
git -C "$root" diff --stat -- tests/pinned-hashes.txt
