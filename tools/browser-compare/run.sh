#!/bin/sh
# Minifies a copy of every page corpus with tersiva-cli and compares the
# original and the minified pages in headless Chromium.
#
# Usage: tools/browser-compare/run.sh [BUILD_DIR]
#   BUILD_DIR   a build directory that holds bin/tersiva-cli (default
#               build/browser-check, configured and built as Release here
#               when it has no tersiva-cli yet)
# Environment: CORPUS (default /work/shared/corpus), WORK (default
# /tmp/tersiva-browser-compare), JOBS (pages loaded at once, default 2),
# and any extra arguments for compare.mjs in COMPARE_ARGS.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${1:-$repo/build/browser-check}
corpus=${CORPUS:-/work/shared/corpus}
work=${WORK:-/tmp/tersiva-browser-compare}

if [ ! -x "$build/bin/tersiva-cli" ]; then
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build "$build" --target tersiva-cli -j2
fi
command -v chromium >/dev/null || { echo "chromium is missing: apt-get install chromium" >&2; exit 2; }
[ -d "$here/node_modules/playwright-core" ] || (cd "$here" && npm ci --no-audit --no-fund)

rm -rf "$work"
mkdir -p "$work/min"
cp -r "$corpus" "$work/orig"
chmod -R u+w "$work/orig"
for dir in "$work"/orig/*/; do
    name=$(basename "$dir")
    "$build/bin/tersiva-cli" -q -o "$work/min/$name" -s -a "$dir"
done

node "$here/compare.mjs" --orig "$work/orig" --min "$work/min" --out "$work/report" --jobs "${JOBS:-2}" ${COMPARE_ARGS:-}
echo "details: $work/report/results.json, summary: $work/report/summary.txt"
