#!/usr/bin/env bash
# Soil table benchmark: generates the 72 whole runs of tools/soil-table (the twelve USDA texture
# classes x three retention models x a hot rainless month and a month of storms, each a month of
# hourly bare soil) and runs them with the Release build, reporting the wall time of each run,
# its exit status and Newton iterations (from the run summary of main.out, when it has one),
# and the total. Each run is made RUNS times (default 3) and the fastest is reported, so that a
# busy moment of the machine does not count.
#   [RUNS=n] bench/soil-table.sh [NAME ...]      (build first: tools/setup; names: tools/soil-table --list)
set -euo pipefail
cd "$(dirname "$0")/.."
exe="$PWD/build/release/talm"
[ -x "$exe" ] || { echo "no Release build at $exe: run tools/setup first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
only=()
for name in "$@"; do only+=(--only "$name"); done
python3 tools/soil-table "$work/sets" "${only[@]}"
printf '%-28s %6s %10s %10s\n' run exit "wall (s)" iterations
total=0 runs=0 failed=0
for set in "$work"/sets/*/; do
  name=$(basename "$set")
  wall="" status=0
  for _ in $(seq "${RUNS:-3}"); do
    rm -rf "$work/run" && cp -r "$set" "$work/run"
    start=$(date +%s%N)
    status=0
    ( cd "$work/run" && "$exe" </dev/null >/dev/null 2>&1 ) || status=$?
    w=$(awk -v a="$start" -v b="$(date +%s%N)" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
    if [ -z "$wall" ] || awk -v a="$w" -v b="$wall" 'BEGIN { exit !(a < b) }'; then wall=$w; fi
  done
  iterations=$(awk -F: '/Newton iterations/ { gsub(/ /, "", $2); print $2 }' "$work/run/main.out" 2>/dev/null || true)
  printf '%-28s %6s %10.3f %10s\n' "$name" "$status" "$wall" "${iterations:--}"
  total=$(awk -v a="$total" -v b="$wall" 'BEGIN { printf "%.3f", a + b }')
  runs=$((runs + 1))
  [ "$status" -eq 0 ] || failed=$((failed + 1))
done
awk -v t="$total" -v n="$runs" -v f="$failed" \
  'BEGIN { printf "%d runs (%d not completed cleanly): total %.3f s, %.3f s per run\n", n, f, t, t / n }'
