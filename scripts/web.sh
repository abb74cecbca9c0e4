#!/usr/bin/env bash
# Builds the browser version of the game into build-web/site: a folder of static files (the
# page, its loader, the game's module and one data file with the content, both compressed)
# that any static web server can serve, e.g.
#     python3 -m http.server -d build-web/site 8000     then open http://localhost:8000/
# Installs what it needs first (scripts/setup.sh --web).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" --web

web="$root/build-web"
game="$web/game"
stage="$web/stage"
site="$web/site"
jobs="$(nproc 2>/dev/null || echo 2)"
# Debian's emscripten runs its JavaScript tools with the machine's node, which may not look in
# Debian's own folder of node modules.
export NODE_PATH="/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}"

emcmake cmake -S "$root" -B "$game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKYWARD_WERROR=ON >"$web/configure.log" 2>&1 ||
  { cat "$web/configure.log" >&2; exit 1; }
cmake --build "$game" --target skyward -j "$jobs"

# The content, as the game reads it under /content, with the fonts cut down to what it shows.
rm -rf "$stage"
mkdir -p "$stage/content"
(cd "$root/content" && find . -type f ! -path './tools/*' ! -name '*.py' ! -name '*.md' -print0 |
  xargs -0 cp --parents -t "$stage/content")
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" "$root/scripts/web-fonts.py" "$stage/content/fonts" "$root"
(cd "$stage" && python3 /usr/share/emscripten/tools/file_packager.py skyward.data --preload content@/content \
  --js-output=skyward-data.js >/dev/null)

rm -rf "$site"
mkdir -p "$site"
cp "$root/engine/platform/web/index.html" "$root/engine/platform/web/loader.js" \
  "$root/engine/platform/web/manifest.webmanifest" "$site/"
cp "$game/app/skyward.js" "$game/app/skyward.wasm" "$stage/skyward-data.js" "$stage/skyward.data" "$site/"
# zopfli writes gzip that is a few percent smaller than gzip's own best.
for f in skyward.js skyward.wasm skyward.data; do
  if command -v zopfli >/dev/null 2>&1; then
    zopfli "$site/$f"
  else
    gzip -9 -n -k "$site/$f"
  fi
done
size() { stat -c %s "$1"; }
stamp="$(cat "$site/skyward.js" "$site/skyward.wasm" "$site/skyward-data.js" "$site/skyward.data" | sha256sum | cut -c1-16)"
cat >"$site/skyward-files.json" <<JSON
{
  "stamp": "$stamp",
  "dataLoader": "skyward-data.js",
  "module": {"file": "skyward.js", "bytes": $(size "$site/skyward.js"),
             "compressed": "skyward.js.gz", "compressedBytes": $(size "$site/skyward.js.gz")},
  "wasm": {"file": "skyward.wasm", "bytes": $(size "$site/skyward.wasm"),
           "compressed": "skyward.wasm.gz", "compressedBytes": $(size "$site/skyward.wasm.gz")},
  "data": {"file": "skyward.data", "bytes": $(size "$site/skyward.data"),
           "compressed": "skyward.data.gz", "compressedBytes": $(size "$site/skyward.data.gz")}
}
JSON
echo "web: the game is in $site (serve it with: python3 -m http.server -d $site 8000)"
