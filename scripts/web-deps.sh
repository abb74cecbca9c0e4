#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, Bullet, SQLite) to WebAssembly, from the
# Debian source packages of the archive this machine already installs from, into
# build-web/deps/prefix. Run by scripts/setup.sh --web (as root, or with sudo for the apt steps);
# does nothing when the built libraries match the archive's current source versions.
#
# The header-only libraries (nlohmann-json, stb) are the installed Debian packages' headers,
# linked into the prefix so that the browser build sees them without the host's system headers.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
deps="${SKYWARD_WEB_DEPS:-$root/build-web/deps}"
src="$deps/src"
prefix="$deps/prefix"
SOURCES=(libsdl2 bullet sqlite3)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

# The version apt would fetch for a source package, or nothing when no source entry knows it.
source_version() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -n1
}

# A deb-src entry for each Debian archive entry this machine installs binaries from, so that
# `apt-get source` takes the same archive (and suite) the binaries come from.
add_source_entries() {
  local out=/etc/apt/sources.list.d/skyward-deb-src.sources
  local entries
  entries="$(python3 - <<'EOF'
import glob, re

def debian(uri):
    return re.search(r"/debian(-security)?/?$", uri) is not None

stanzas = []
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    if path.endswith("skyward-deb-src.sources"):
        continue
    for block in re.split(r"\n\s*\n", open(path, encoding="utf-8").read()):
        fields, key = {}, None
        for line in block.splitlines():
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            if line[0] in " \t" and key:
                fields[key] += " " + line.strip()
                continue
            key, _, value = line.partition(":")
            key = key.strip().lower()
            fields[key] = value.strip()
        if fields.get("enabled", "yes").lower() == "no" or "deb" not in fields.get("types", "").split():
            continue
        uris = [u for u in fields.get("uris", "").split() if debian(u)]
        if uris and fields.get("suites"):
            stanzas.append((uris, fields["suites"], fields.get("components", "main"), fields.get("signed-by", "")))
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        lines = open(path, encoding="utf-8").read().splitlines()
    except OSError:
        continue
    for line in lines:
        line = re.sub(r"\[[^\]]*\]", "", line.split("#", 1)[0]).split()
        if len(line) >= 3 and line[0] == "deb" and debian(line[1]):
            stanzas.append(([line[1]], line[2], " ".join(line[3:]) or "main", ""))
for uris, suites, components, signed in stanzas:
    print("Types: deb-src")
    print("URIs: " + " ".join(uris))
    print("Suites: " + suites)
    print("Components: " + components)
    if signed:
        print("Signed-By: " + signed)
    print()
EOF
)"
  if [ -z "$entries" ]; then
    echo "web-deps: no Debian archive among this machine's apt sources; add a deb-src entry by hand" >&2
    exit 1
  fi
  echo "web-deps: adding the source entries of this machine's Debian archive ($out)"
  printf '%s' "$entries" | $SUDO tee "$out" >/dev/null
  $SUDO apt-get update -qq
}

versions=()
for p in "${SOURCES[@]}"; do
  v="$(source_version "$p")"
  if [ -z "$v" ]; then
    add_source_entries
    v="$(source_version "$p")"
  fi
  if [ -z "$v" ]; then
    echo "web-deps: apt knows no source package $p" >&2
    exit 1
  fi
  versions+=("$p=$v")
done
stamp="${versions[*]} $(emcc --version | head -n1)"
if [ -f "$prefix/built-from" ] && [ "$(cat "$prefix/built-from")" = "$stamp" ]; then
  exit 0
fi

echo "web-deps: building ${versions[*]} for the browser"
rm -rf "$src" "$prefix" "$deps/build"
mkdir -p "$src"
(
  cd "$src"
  for pv in "${versions[@]}"; do
    # apt-get source unpacks with the Debian patches applied.
    apt-get source -qq --only-source "${pv%%=*}=${pv#*=}" >/dev/null 2>apt-source.log ||
      { cat apt-source.log >&2; exit 1; }
  done
)
sdl="$(find "$src" -maxdepth 1 -type d -name 'libsdl2-*' | head -n1)"
bullet="$(find "$src" -maxdepth 1 -type d -name 'bullet-*' | head -n1)"
sqlite="$(find "$src" -maxdepth 1 -type d -name 'sqlite3-*' | head -n1)"

# SQLite's single-file form is generated from its sources by its own (native) build.
mkdir -p "$src/sqlite-amalgamation"
(
  cd "$src/sqlite-amalgamation"
  "$sqlite/configure" --disable-tcl >configure.log 2>&1 || { cat configure.log >&2; exit 1; }
  make -j"$(nproc)" sqlite3.c >make.log 2>&1 || { cat make.log >&2; exit 1; }
)

jobs="$(nproc 2>/dev/null || echo 2)"
emcmake cmake -S "$root/cmake/web/deps" -B "$deps/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSKYWARD_SDL2_SRC="$sdl" -DSKYWARD_BULLET_SRC="$bullet" \
  -DSKYWARD_SQLITE_SRC="$src/sqlite-amalgamation" >"$deps/configure.log" 2>&1 ||
  { cat "$deps/configure.log" >&2; exit 1; }
cmake --build "$deps/build" -j "$jobs" >"$deps/build.log" 2>&1 || { tail -n 40 "$deps/build.log" >&2; exit 1; }
cmake --install "$deps/build" >/dev/null
for h in nlohmann stb; do
  ln -sfn "/usr/include/$h" "$prefix/include/$h"
done
printf '%s' "$stamp" >"$prefix/built-from"
echo "web-deps: libraries in $prefix"
