#!/usr/bin/env bash
# Benchmark of the batch command on a seeded tree, side by side with cp -r.
#   bench/run_benchmark.sh [SIZE_MB] [FLAT_FILES]
# Builds tersiva-cli (Release) in build/bench-release, makes a tree of about
# SIZE_MB (default 200) with bench/make_tree.py, and reports for extra-folder
# mode (-o -s -a) and in-place mode: throughput in MB/s, user+sys CPU time as a
# ratio to `cp -r` of the same tree (best of 3, runs interleaved, since the
# machine is shared), and peak memory. Then the one-folder case: FLAT_FILES
# (default 100000) small pages in one folder, and a tenth of that, to show the
# cost per file staying flat.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
size_mb="${1:-200}"
flat_files="${2:-100000}"
rounds=3

if [ ! -x /usr/bin/time ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends time
fi

build="$root/build/bench-release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTERSIVA_BUILD_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target tersiva-cli -j 2 >/dev/null
cli="$build/bin/tersiva-cli"

work="$(mktemp -d "${TMPDIR:-/tmp}/tersiva-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/make_tree.py" --seed 2301 --size-mb "$size_mb" "$work/tree"
tree_bytes=$(du -sb "$work/tree" | cut -f1)
html_bytes=$(find "$work/tree" -type f \( -name '*.html' -o -name '*.htm' -o -name '*.shtml' \) -printf '%s\n' |
  awk '{s += $1} END {print s}')
# Read everything once so the first measured run does not pay for the disk.
tar -cf - -C "$work" tree >/dev/null

# measure NAME COMMAND...: runs it under /usr/bin/time; sets the globals
# wall, cpu (user+sys seconds) and rss (peak KB).
measure() {
  local name="$1"; shift
  /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" "$@" >"$work/$name.out" 2>"$work/$name.err" || {
    echo "$name failed:"; cat "$work/$name.err"; exit 1; }
  read -r wall user sys rss <"$work/time.txt"
  cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN {printf "%.2f", u + s}')
}
min() { awk -v a="$1" -v b="$2" 'BEGIN {print (a == "" || b < a) ? b : a}'; }
max() { awk -v a="$1" -v b="$2" 'BEGIN {print (a == "" || b > a) ? b : a}'; }

cp_cpu=""; cp_wall=""; ex_cpu=""; ex_wall=""; ex_rss=""; ip_cpu=""; ip_wall=""; ip_rss=""
for round in $(seq "$rounds"); do
  rm -rf "$work/copy" "$work/out"
  measure cp cp -r "$work/tree" "$work/copy"
  cp_cpu=$(min "$cp_cpu" "$cpu"); cp_wall=$(min "$cp_wall" "$wall")
  measure extra "$cli" -q -o "$work/out" -s -a "$work/tree"
  ex_cpu=$(min "$ex_cpu" "$cpu"); ex_wall=$(min "$ex_wall" "$wall"); ex_rss=$(max "$ex_rss" "$rss")
  measure inplace "$cli" -q "$work/copy"
  ip_cpu=$(min "$ip_cpu" "$cpu"); ip_wall=$(min "$ip_wall" "$wall"); ip_rss=$(max "$ip_rss" "$rss")
done
tail -n 2 "$work/extra.out"
if ! diff -r -q "$work/out" "$work/copy" >/dev/null; then
  echo "extra-folder and in-place results differ"; exit 1
fi

report() { # MODE CPU WALL RSS
  awk -v mode="$1" -v cpu="$2" -v wall="$3" -v rss="$4" -v cpc="$cp_cpu" -v tb="$tree_bytes" -v hb="$html_bytes" 'BEGIN {
    printf "%-13s %6.2f s CPU (%.2fx cp -r)  %6.2f s wall  %7.1f MB/s of tree  %7.1f MB/s of HTML  peak %.1f MB\n",
      mode, cpu, (cpc > 0 ? cpu / cpc : 0), wall, tb / 1048576 / wall, hb / 1048576 / wall, rss / 1024 }'
}
echo
printf "tree: %.1f MB, of which %.1f MB HTML; best of %d rounds\n" \
  "$(awk -v b="$tree_bytes" 'BEGIN {print b / 1048576}')" "$(awk -v b="$html_bytes" 'BEGIN {print b / 1048576}')" "$rounds"
printf "%-13s %6.2f s CPU                   %6.2f s wall\n" "cp -r" "$cp_cpu" "$cp_wall"
report "extra folder" "$ex_cpu" "$ex_wall" "$ex_rss"
report "in place" "$ip_cpu" "$ip_wall" "$ip_rss"

echo
rm -rf "$work/tree" "$work/copy" "$work/out"
for count in $((flat_files / 10)) "$flat_files"; do
  python3 "$root/bench/make_tree.py" --seed 1111 --flat "$count" "$work/flat" >/dev/null
  tar -cf - -C "$work" flat >/dev/null
  measure flatcp cp -r "$work/flat" "$work/flatcopy"
  fcp="$cpu"
  measure flat "$cli" -q -o "$work/out-flat" "$work/flat"
  awk -v n="$count" -v cpu="$cpu" -v wall="$wall" -v rss="$rss" -v fcp="$fcp" 'BEGIN {
    printf "one folder, %6d files: %6.2f s CPU (%.2fx cp -r), %6.2f s wall, %5.1f us CPU per file, peak %.1f MB\n",
      n, cpu, (fcp > 0 ? cpu / fcp : 0), wall, cpu * 1e6 / n, rss / 1024 }'
  rm -rf "$work/flat" "$work/flatcopy" "$work/out-flat"
done
