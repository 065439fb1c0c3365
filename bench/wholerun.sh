#!/usr/bin/env bash
# Whole-run benchmark: runs every example and the benchmark input sets under bench/inputs (or
# the ones named) with the Release build (or the program TALM_EXE names, such as build/pgo/talm
# of tools/build-pgo) and reports the wall time, the time per simulated year
# and the peak memory of each run. Each set runs RUNS times (default 3) and the fastest run is
# reported, so that a busy moment of the machine does not count. Beside the times it reports the
# work the run did, from the run summary of main.out: the time steps, the sub-steps per step and
# the Newton iterations per step ("-" for a run that wrote no summary). These do not depend on
# the machine, so a change of the wall time can be told apart from a change of the work.
# With --instructions each set also runs once under valgrind (callgrind) and the script reports
# the instructions the run executed and the instructions per Newton iteration: a figure of the
# cost of the code that a busy machine does not disturb. Without valgrind, perf counts them
# (user-space instructions) where the machine lets it; with neither, the option exits 2.
#   [RUNS=n] [TALM_EXE=program] bench/wholerun.sh [--instructions] [NAME ...]   (build first: tools/setup)
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { sed -n 's/^#   //p' "$0"; }
instructions=0
names=()
for arg in "$@"; do
  case $arg in
    --instructions) instructions=1 ;;
    -h|--help) usage; exit 0 ;;
    -*) echo "unknown option $arg" >&2; usage >&2; exit 2 ;;
    *) names+=("$arg") ;;
  esac
done
exe="${TALM_EXE:-$PWD/build/release/talm}"
[ -x "$exe" ] || { echo "no program at $exe: run tools/setup first" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Every run uses a copy of the executable taken now, so that a rebuild while the benchmark runs
# does not mix two programs in one table.
cp "$exe" "$work/talm"
exe="$work/talm"

# The instruction counter: valgrind's callgrind counts every instruction of the run exactly (at
# some 35 times the wall time); perf reads the processor's counter, which a virtual machine may
# not offer.
counter=""
if ((instructions)); then
  if command -v valgrind >/dev/null; then
    counter=valgrind
  elif command -v perf >/dev/null; then
    perf stat -x, -e instructions:u -o "$work/perf.txt" true 2>/dev/null || true
    if awk -F, '$3 ~ /^instructions/ && $1 ~ /^[0-9]+$/ { ok = 1 } END { exit !ok }' "$work/perf.txt" 2>/dev/null; then
      counter=perf
    else
      echo "--instructions: perf cannot count instructions on this machine and valgrind is not installed (Debian package valgrind)" >&2
      exit 2
    fi
  else
    echo "--instructions needs valgrind (Debian package valgrind) or perf (Debian package linux-perf); neither is installed" >&2
    exit 2
  fi
fi

# Instructions of one run in directory $1, printed on stdout (empty when not counted).
count_instructions() {
  case $counter in
    valgrind)
      ( cd "$1" && valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file="$work/count.txt" \
          "$exe" </dev/null >/dev/null 2>&1 ) || true
      awk '/Collected :/ { n = $NF } END { print n }' "$work/count.txt" ;;
    perf)
      ( cd "$1" && perf stat -x, -e instructions:u -o "$work/count.txt" "$exe" </dev/null >/dev/null 2>&1 ) || true
      awk -F, '$3 ~ /^instructions/ && $1 ~ /^[0-9]+$/ { n = $1 } END { print n }' "$work/count.txt" ;;
  esac
}

sets=()
for d in examples/* bench/inputs/*; do [ -f "$d/TALMMOD.FOF" ] && sets+=("$d"); done
if [ ${#names[@]} -gt 0 ]; then
  chosen=()
  for name in "${names[@]}"; do
    for d in "${sets[@]}"; do [ "$(basename "$d")" = "$name" ] && chosen+=("$d"); done
  done
  sets=("${chosen[@]}")
fi
if ((instructions)); then
  printf '%-26s %8s %10s %12s %10s %8s %14s %9s %11s %10s\n' example days "wall (s)" "s per year" \
    "peak (MB)" steps sub-steps/step iter/step "instr (G)" instr/iter
else
  printf '%-26s %8s %10s %12s %10s %8s %14s %9s\n' example days "wall (s)" "s per year" \
    "peak (MB)" steps sub-steps/step iter/step
fi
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
  # Time steps, sub-steps and Newton iterations from the run summary at the end of main.out.
  read -r steps substeps iterations < <(awk -F: '
    $1 ~ /^ *Time steps *$/        { gsub(/[ \r]/, "", $2); t = $2 }
    $1 ~ /^ *Sub-steps *$/         { gsub(/[ \r]/, "", $2); s = $2 }
    $1 ~ /^ *Newton iterations *$/ { gsub(/[ \r]/, "", $2); n = $2 }
    END { if (t == "" || s == "" || n == "") print "- - -"; else print t, s, n }' \
    "$work/$name/main.out" 2>/dev/null || echo "- - -")
  count=""
  if ((instructions)); then
    rm -rf "$work/$name" && cp -r "$set" "$work/$name"
    count=$(count_instructions "$work/$name")
  fi
  awk -v n="$name" -v d="$days" -v w="$wall" -v p="$peak" -v t="$steps" -v s="$substeps" \
      -v it="$iterations" -v c="$count" -v ins="$instructions" '
    function ratio(a, b, fmt) { return (a ~ /^[0-9]+$/ && b ~ /^[0-9]+$/ && b > 0) ? sprintf(fmt, a / b) : "-" }
    BEGIN {
      printf "%-26s %8d %10.3f %12.2f %10.1f %8s %14s %9s", n, d, w, w * 365 / d, p / 1024, t,
        ratio(s, t, "%.3f"), ratio(it, t, "%.2f")
      if (ins) printf " %11s %10s", (c ~ /^[0-9]+$/) ? sprintf("%.3f", c / 1e9) : "-", ratio(c, it, "%.0f")
      printf "\n"
    }'
done
