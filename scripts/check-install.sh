#!/usr/bin/env bash
# Installs the built game into a temporary prefix and runs the installed copy headless from
# another folder: it must start, fly a mission, and read its content from the prefix (a broken
# installed settings file must stop it, which it would not if it read the source tree's).
#   scripts/check-install.sh [BUILD_DIR]     (default: build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
game="$prefix/bin/skyward"
for f in bin/skyward share/skyward/content/settings.json share/applications/skyward.desktop \
         share/icons/hicolor/scalable/apps/skyward.svg share/man/man6/skyward.6; do
    [ -e "$prefix/$f" ] || { echo "check-install: $f was not installed" >&2; exit 1; }
done
grep -q '^\.TH SKYWARD 6' "$prefix/share/man/man6/skyward.6" || { echo "check-install: skyward.6 is not a manual page" >&2; exit 1; }

cd /
"$game" --headless --frames 30 --data-dir "$prefix/data" >/dev/null 2>&1 ||
    { echo "check-install: the installed game did not start" >&2; exit 1; }
echo '{"mission": "FirstFlight", "autopilot": true, "duration": 200}' > "$prefix/run.json"
out="$("$game" --headless --data-dir "$prefix/data" --scenario "$prefix/run.json" 2>/dev/null)"
case "$out" in
    *'"status":"Complete"'*) ;;
    *) echo "check-install: the installed game did not complete FirstFlight: $out" >&2; exit 1 ;;
esac
echo '{' > "$prefix/share/skyward/content/settings.json"
if "$game" --headless --frames 3 --data-dir "$prefix/data" >/dev/null 2>&1; then
    echo "check-install: the installed game did not read its installed content" >&2
    exit 1
fi
echo "check-install: the installed game starts from / and reads $prefix/share/skyward/content"
