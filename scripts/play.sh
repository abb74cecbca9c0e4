#!/usr/bin/env bash
# Builds the game (installing what it needs) and starts it. Extra arguments go to the game.
# Only the game is built; scripts/test.sh builds the tests and benchmarks.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" --game
exec "$root/build/app/skyward" "$@"
