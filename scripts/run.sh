#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tersiva.
#   scripts/run.sh [FOLDER]
# With a display, the program opens on FOLDER (if given). Without one, the
# batch command compresses FOLDER in place, or, with no FOLDER, a fresh copy
# of the bundled sample site into a folder next to it, and prints the result.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
bin="$root/build/default/bin"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$bin/tersiva" ]; then
  exec "$bin/tersiva" "$@"
fi

if [ $# -ge 1 ]; then
  exec "$bin/tersiva-cli" --details "$1"
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/tersiva-sample.XXXXXX")"
cp -r "$root/examples/sample-site" "$work/site"
echo "No display and no folder given: compressing a copy of the sample site, $work/site, into $work/out"
exec "$bin/tersiva-cli" --details -o "$work/out" -s -a "$work/site"
