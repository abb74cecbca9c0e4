#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need.
# Does nothing when they are all present already.
#   scripts/setup.sh          what building, playing and testing need
#   scripts/setup.sh --dev    also the developer checks that CI runs (clang-format)
#   scripts/setup.sh --fuzz   also clang and libFuzzer, for scripts/fuzz.sh
#   scripts/setup.sh --web    also the browser build: emscripten, Chromium for its test, and the
#                             libraries it links built from Debian's sources (scripts/web-deps.sh)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

PACKAGES=(
  g++ cmake make pkg-config python3
  libsdl2-dev libbullet-dev libopenal-dev libsqlite3-dev
  nlohmann-json3-dev libstb-dev libglm-dev
  libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  fonts-dejavu-core fonts-wqy-microhei
  libgtest-dev libgmock-dev libbenchmark-dev
)
if [ "${1:-}" = "--dev" ]; then
  PACKAGES+=(clang-format)
fi
# The fuzz step (scripts/fuzz.sh): clang and its runtime libraries, libFuzzer among them.
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi
if [ "${1:-}" = "--web" ]; then
  # dpkg-dev unpacks source packages, tcl generates SQLite's single-file source, fonttools
  # trims the fonts to the characters the game shows, zopfli compresses the download.
  PACKAGES+=(emscripten nodejs chromium dpkg-dev tcl ninja-build python3-fonttools zopfli)
  command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

web_deps() {
  if [ "${1:-}" = "--web" ]; then
    "$root/scripts/web-deps.sh"
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  web_deps "$@"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "setup: need root (or sudo) to install: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
web_deps "$@"
