#!/usr/bin/env bash
# Builds the game (installing what it needs) and starts it. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
exec "$root/build/app/skyward" "$@"
