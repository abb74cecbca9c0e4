#!/usr/bin/env bash
# Fails when a C++ file under version control does not follow .clang-format.
# Tables that read better aligned by hand are fenced with "// clang-format off/on".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
"$root/scripts/setup.sh" --dev
if ! command -v clang-format >/dev/null 2>&1; then
    echo "check-format: clang-format is not installed (scripts/setup.sh --dev installs it)" >&2
    exit 1
fi
bad=$(git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run 2>&1 | grep -oE '^[^:]+:[0-9]+:[0-9]+: warning' | cut -d: -f1 | sort -u || true)
if [ -n "$bad" ]; then
    echo "check-format: these files do not follow .clang-format (run: clang-format -i FILE):" >&2
    echo "$bad" >&2
    exit 1
fi
echo "check-format: every file follows .clang-format"
