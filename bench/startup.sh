#!/usr/bin/env bash
# Times a plain start to the main menu: from starting the process to the first frame drawn of
# the main menu (the start-up scene's loading bar, the main scene loaded, the menu shown),
# headless (EGL, fixed 1/60 s frames, as fast as it can draw) and in an SDL window under Xvfb
# at 1280x720 (the display's pace), on the machine's GL (Mesa's llvmpipe without a GPU). Each
# run starts with no saved game the first round and with the saved game of the first run after
# (the first run also writes the level counters). Prints one JSON line per run: the mode,
# whether the saved game was new, the game's own time from its start to the frame (ms), the
# time from the harness starting the process to that frame (ms), and the frames it took.
#
#   bench/startup.sh [--rounds N] [--skyward PATH]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
rounds=5
skyward="$root/build/app/skyward"
while [[ $# -gt 0 ]]; do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --skyward) skyward="$(realpath "$2")"; shift 2 ;;
    *) echo "startup.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
command -v Xvfb >/dev/null || { echo "startup.sh: needs Xvfb" >&2; exit 2; }

work="$(mktemp -d)"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1

# run MODE DATA ARGS...: one start, one JSON line.
run() {
  local mode="$1" data="$2"
  shift 2
  local fresh=true
  [[ -e "$data/prefs.db" ]] && fresh=false
  local t0 line
  t0="$(date +%s%N)"
  line="$(DISPLAY="$display" SDL_AUDIODRIVER=dummy timeout -s KILL 60 "$skyward" --data-dir "$data" \
    --exit-on-screen MainMenu "$@" 2>/dev/null | grep '"screen"' || true)"
  if [[ -z "$line" ]]; then
    echo "{\"mode\": \"$mode\", \"newSave\": $fresh, \"result\": null}"
    return
  fi
  local ms ticks wall
  ms="$(sed -E 's/.*"msSinceStart": ([0-9.]+).*/\1/' <<<"$line")"
  ticks="$(sed -E 's/.*"ticks": ([0-9]+).*/\1/' <<<"$line")"
  wall="$(sed -E 's/.*"wallClockNs": ([0-9]+).*/\1/' <<<"$line")"
  echo "{\"mode\": \"$mode\", \"newSave\": $fresh, \"gameMs\": $ms, \"processMs\": $(((wall - t0) / 1000000)), \"frames\": $ticks}"
}

for ((r = 1; r <= rounds; ++r)); do
  run headless "$work/headless" --headless
  run window "$work/window" --windowed
done
