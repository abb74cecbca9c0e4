#!/usr/bin/env bash
# Times windowed games from the outside, the same way for each: under Xvfb at 1280x720 on the
# machine's GL (Mesa's llvmpipe without a GPU), with bench/frame_probe.c preloaded. Prints one
# JSON line per run: the game, what was on screen, and the probe's figures (time to the first
# and second frame shown, frame time median and p95, CPU of all threads per second of wall
# time and per frame, peak resident memory).
#
#   bench/compare.sh [--rounds N] [--skyward PATH]... [--others]
#
# --skyward takes a skyward executable (more than one compares builds, e.g. before and after);
# it is timed on a plain start (the loading bar, then the main menu: the probe's figures are
# those of the still menu, and "menuSeconds" is the game's own time from the process start to
# the first frame of the main menu, from its --verbose start-up clock, null for a build without
# one), on a still pause screen (bench/scenes/still_menu.json), on the airfield's runway where a
# flight starts, in flight there (full throttle held for a take-off by xdotool), and in a
# mission of the gameplay scene (ValleyRun, full throttle held). --others also
# times the two flight games packaged in Debian (gl-117, crrcsim) on their first screen, when
# they are installed; this script installs nothing. (They take their window size from their own
# settings: set 1280x720 there first, e.g. width and height in ~/.gl-117/conf.)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
rounds=3
skywards=()
others=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --skyward) skywards+=("$(realpath "$2")"); shift 2 ;;
    --others) others=1; shift ;;
    *) echo "compare.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[[ ${#skywards[@]} -gt 0 ]] || skywards=("$root/build/app/skyward")
for tool in Xvfb xdotool gcc; do
  command -v "$tool" >/dev/null || { echo "compare.sh: needs $tool" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
gcc -O2 -shared -fPIC "$here/frame_probe.c" -o "$work/frame_probe.so" -ldl -lpthread
# Each build reads its own tree's content (build/app/skyward -> content/), with the still
# screen added beside the game's own scenes.
content_for() {
  local src dst="$work/content$2"
  src="$(cd "$(dirname "$1")/../.." && pwd)/content"
  [[ -d "$src" ]] || src="$root/content"
  mkdir -p "$dst/scenes"
  for e in "$src"/*; do [[ "$(basename "$e")" == scenes ]] || ln -s "$e" "$dst/"; done
  for e in "$src"/scenes/*; do ln -s "$e" "$dst/scenes/"; done
  cp "$here/scenes/still_menu.json" "$dst/scenes/"
  echo "$dst"
}

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1

# probe LABEL WARMUP SECONDS COMMAND...: one timed run.
probe() {
  local label="$1" warmup="$2" span="$3"
  shift 3
  local out="$work/probe.json"
  rm -f "$out"
  (cd "$work" && DISPLAY="$display" PROBE_OUT="$out" PROBE_WARMUP="$warmup" PROBE_SECONDS="$span" \
    PROBE_T0="$(date +%s%N)" timeout -s KILL $((warmup + span + 20)) env SDL_AUDIODRIVER=dummy LD_PRELOAD="$work/frame_probe.so" "$@" \
    >/dev/null 2>"$work/stderr.txt") &
  local pid=$!
  if [[ "$label" == *flight* ]]; then
    # Full throttle once the window is there; the take-off run lasts about 7 s.
    sleep 1.5
    DISPLAY="$display" xdotool keydown shift 2>/dev/null || true
  fi
  wait "$pid" || true
  DISPLAY="$display" xdotool keyup shift 2>/dev/null || true
  local menu
  menu="$(sed -nE 's/.*start-up: main menu ready for input at ([0-9.]+) s.*/\1/p' "$work/stderr.txt" | head -1)"
  [[ -n "$menu" ]] || menu=null
  if [[ -s "$out" ]]; then
    echo "{\"run\": \"$label\", \"menuSeconds\": $menu, \"probe\": $(cat "$out")}"
  else
    echo "{\"run\": \"$label\", \"menuSeconds\": $menu, \"probe\": null}"
  fi
}

for ((r = 1; r <= rounds; ++r)); do
  n=0
  for s in "${skywards[@]}"; do
    n=$((n + 1))
    data="$work/data$n"
    mkdir -p "$data"
    [[ -d "$work/content$n" ]] || content_for "$s" "$n" >/dev/null
    c="$work/content$n"
    probe "skyward#$n main menu" 3 5 "$s" --data-dir "$data" --content-dir "$c" --verbose
    probe "skyward#$n still screen" 3 5 "$s" --data-dir "$data" --content-dir "$c" --scene still_menu
    probe "skyward#$n runway" 3 5 "$s" --data-dir "$data" --content-dir "$c" --scene airfield
    probe "skyward#$n flight" 12 5 "$s" --data-dir "$data" --content-dir "$c" --scene airfield
    probe "skyward#$n mission flight" 12 5 "$s" --data-dir "$data" --content-dir "$c" --mission ValleyRun
  done
  if [[ $others == 1 ]]; then
    [[ -x /usr/games/gl-117 ]] && probe "gl-117 first screen" 3 5 /usr/games/gl-117
    [[ -x /usr/games/crrcsim ]] && probe "crrcsim first screen" 3 5 /usr/games/crrcsim
  fi
done
