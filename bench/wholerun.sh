#!/usr/bin/env bash
# Whole-run benchmark: runs every example and the benchmark input sets under bench/inputs (or
# the ones named) with the Release build and reports the wall time, the time per simulated year
# and the peak memory of each run. Each set runs RUNS times (default 3) and the fastest run is
# reported, so that a busy moment of the machine does not count.
#   [RUNS=n] bench/wholerun.sh [NAME ...]        (build first: tools/setup)
set -euo pipefail
cd "$(dirname "$0")/.."
exe="$PWD/build/release/talm"
[ -x "$exe" ] || { echo "no Release build at $exe: run tools/setup first" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 2; }
sets=()
for d in examples/* bench/inputs/*; do [ -f "$d/TALMMOD.FOF" ] && sets+=("$d"); done
if [ $# -gt 0 ]; then
  chosen=()
  for name in "$@"; do
    for d in "${sets[@]}"; do [ "$(basename "$d")" = "$name" ] && chosen+=("$d"); done
  done
  sets=("${chosen[@]}")
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-26s %8s %10s %12s %10s\n' example days "wall (s)" "s per year" "peak (MB)"
for set in "${sets[@]}"; do
  name=$(basename "$set")
  rm -rf "$work/$name" && cp -r "$set" "$work/$name"
  # The simulated period from the site file's second record: start day, hour, year, end day, year.
  read -r jstart hrstar yrstar jend yrend < <(sed -n 2p "$work/$name/site.inp")
  days=$(( (yrend - yrstar) * 365 + jend - jstart + 1 ))
  [ "$hrstar" -gt 0 ] && days=$(( days - 1 ))
  wall="" peak=0
  for _ in $(seq "${RUNS:-3}"); do
    rm -rf "$work/$name" && cp -r "$set" "$work/$name"
    start=$(date +%s%N)
    ( cd "$work/$name" && /usr/bin/time -f '%M' -o ../time.txt "$exe" </dev/null >/dev/null ) || true
    w=$(awk -v a="$start" -v b="$(date +%s%N)" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
    read -r p < "$work/time.txt"
    if [ -z "$wall" ] || awk -v a="$w" -v b="$wall" 'BEGIN { exit !(a < b) }'; then wall=$w; fi
    [ "$p" -gt "$peak" ] && peak=$p
  done
  awk -v n="$name" -v d="$days" -v w="$wall" -v p="$peak" \
    'BEGIN { printf "%-26s %8d %10.3f %12.2f %10.1f\n", n, d, w, w * 365 / d, p / 1024 }'
done
