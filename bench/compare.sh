#!/usr/bin/env bash
# Side-by-side benchmark of two builds: runs every example and benchmark input set (or the ones
# named) with a reference executable and with the Release build (or the program TALM_EXE names)
# in turn, RUNS rounds (default 10), and reports the shortest wall time of each, their ratio
# (new / reference), the peak memory of the new build and the Newton iterations per step of each. Taking the runs in turn lets a busy
# moment of the machine fall on both builds alike. With --instructions each set also runs once
# per build under valgrind (callgrind): the instructions per Newton iteration of each and their
# ratio, figures a busy machine does not disturb.
#   [RUNS=n] [TALM_EXE=program] bench/compare.sh [--instructions] REFERENCE_EXE [NAME ...]   (build first: tools/setup)
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { sed -n 's/^#   //p' "$0"; }
instructions=0
reference=""
names=()
for arg in "$@"; do
  case $arg in
    --instructions) instructions=1 ;;
    -h|--help) usage; exit 0 ;;
    -*) echo "unknown option $arg" >&2; usage >&2; exit 2 ;;
    *) if [ -z "$reference" ]; then reference=$arg; else names+=("$arg"); fi ;;
  esac
done
[ -n "$reference" ] || { usage >&2; exit 2; }
[ -x "$reference" ] || { echo "no executable at $reference" >&2; exit 2; }
exe="${TALM_EXE:-$PWD/build/release/talm}"
[ -x "$exe" ] || { echo "no program at $exe: run tools/setup first" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 2; }
if ((instructions)) && ! command -v valgrind >/dev/null; then
  echo "--instructions needs valgrind (Debian package valgrind)" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Copies taken now, so that a rebuild while the benchmark runs does not mix two programs.
cp "$reference" "$work/reference" && cp "$exe" "$work/new"

sets=()
for d in examples/* bench/inputs/*; do [ -f "$d/TALMMOD.FOF" ] && sets+=("$d"); done
if [ ${#names[@]} -gt 0 ]; then
  chosen=()
  for name in "${names[@]}"; do
    for d in "${sets[@]}"; do [ "$(basename "$d")" = "$name" ] && chosen+=("$d"); done
  done
  sets=("${chosen[@]}")
fi

# One run of build $1 on set $2 in a fresh copy: prints the wall time (s) and the peak memory (kB).
timed_run() {
  local dir="$work/run-$1"
  rm -rf "$dir" && cp -r "$2" "$dir"
  local start
  start=$(date +%s%N)
  ( cd "$dir" && /usr/bin/time -f '%M' -o "$work/time.txt" "$work/$1" </dev/null >/dev/null ) || true
  awk -v a="$start" -v b="$(date +%s%N)" 'BEGIN { printf "%.4f ", (b - a) / 1e9 }'
  cat "$work/time.txt"
}

# Newton iterations of the last run of build $1, from the run summary of its main.out.
iterations_of() {
  awk -F: '$1 ~ /^ *Newton iterations *$/ { gsub(/[ \r]/, "", $2); n = $2 } END { print (n == "" ? "-" : n) }' \
    "$work/run-$1/main.out" 2>/dev/null || echo "-"
}
steps_of() {
  awk -F: '$1 ~ /^ *Time steps *$/ { gsub(/[ \r]/, "", $2); n = $2 } END { print (n == "" ? "-" : n) }' \
    "$work/run-$1/main.out" 2>/dev/null || echo "-"
}

# Instructions of one run of build $1 on set $2 under callgrind.
count_instructions() {
  local dir="$work/run-$1"
  rm -rf "$dir" && cp -r "$2" "$dir"
  ( cd "$dir" && valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file="$work/count.txt" \
      "$work/$1" </dev/null >/dev/null 2>&1 ) || true
  awk '/Collected :/ { n = $NF } END { print n }' "$work/count.txt"
}

printf '%-26s %9s %9s %7s %9s %10s %10s' example "ref (s)" "new (s)" ratio "new (MB)" "ref it/st" "new it/st"
((instructions)) && printf ' %12s %12s %7s' "ref ins/it" "new ins/it" ratio
printf '\n'
for set in "${sets[@]}"; do
  name=$(basename "$set")
  ref="" new="" peak=0
  for _ in $(seq "${RUNS:-10}"); do
    read -r w _ < <(timed_run reference "$set")
    if [ -z "$ref" ] || awk -v a="$w" -v b="$ref" 'BEGIN { exit !(a < b) }'; then ref=$w; fi
    read -r w p < <(timed_run new "$set")
    if [ -z "$new" ] || awk -v a="$w" -v b="$new" 'BEGIN { exit !(a < b) }'; then new=$w; fi
    [ "$p" -gt "$peak" ] && peak=$p
  done
  refit=$(iterations_of reference) newit=$(iterations_of new) steps=$(steps_of new)
  line=$(awk -v n="$name" -v r="$ref" -v w="$new" -v p="$peak" -v ri="$refit" -v ni="$newit" -v t="$steps" '
    function per(a, b) { return (a ~ /^[0-9]+$/ && b ~ /^[0-9]+$/ && b > 0) ? sprintf("%.2f", a / b) : "-" }
    BEGIN { printf "%-26s %9.3f %9.3f %7.3f %9.1f %10s %10s", n, r, w, w / r, p / 1024, per(ri, t), per(ni, t) }')
  if ((instructions)); then
    rc=$(count_instructions reference "$set") nc=$(count_instructions new "$set")
    line+=$(awk -v rc="$rc" -v nc="$nc" -v ri="$refit" -v ni="$newit" '
      function per(a, b) { return (a ~ /^[0-9]+$/ && b ~ /^[0-9]+$/ && b > 0) ? a / b : 0 }
      BEGIN { r = per(rc, ri); n = per(nc, ni)
              printf " %12.0f %12.0f %7s", r, n, (r > 0 ? sprintf("%.3f", n / r) : "-") }')
  fi
  echo "$line"
done
