# talm-plot draws the figures of a winter run (all four), of a run with fewer outputs (skips
# what is missing), and of a run file list in the short form (version 2, 12 output names).
source "$(dirname "$0")/common.sh" "$@"

run_example snow-winter "$SCRATCH/winter"
"$TOOLS/talm-plot" "$SCRATCH/winter" --out "$SCRATCH/figs" >"$SCRATCH/plot.log" || fail "talm-plot failed: $(cat "$SCRATCH/plot.log")"
for f in soil-temperature soil-water snow-frost water-balance; do
  check_png "$SCRATCH/figs/$f.png"
  grep -q "wrote $SCRATCH/figs/$f.png" "$SCRATCH/plot.log" || fail "talm-plot did not report $f.png"
done

# Figures go into the run directory by default; files a run did not write are skipped.
run_example bare-soil "$SCRATCH/bare"
"$TOOLS/talm-plot" "$SCRATCH/bare" >"$SCRATCH/bare.log" || fail "talm-plot failed on bare-soil"
check_png "$SCRATCH/bare/soil-temperature.png"
check_png "$SCRATCH/bare/soil-water.png"
[[ ! -e "$SCRATCH/bare/snow-frost.png" && ! -e "$SCRATCH/bare/water-balance.png" ]] || fail "figures of absent files"
grep -q "skipped water balance" "$SCRATCH/bare.log" || fail "the skipped water balance is not reported"

# Short form: the version record is missing, the options are "0 0 0", 13 switches, 12 names.
short="$SCRATCH/short"
mkdir "$short"
for f in main soiltemp totwater frost water; do cp "$SCRATCH/winter/$f.out" "$short/$f.out"; done
cat >"$short/TALMMOD.FOF" <<'LIST'
0 0 0
site.inp
weather.inp
moisture.inp
temperature.inp
24 0 24 24 0 0 24 0 0 24 0 0 1
main.out
profile.out
soiltemp.out
totwater.out
matric.out
energy.out
water.out
flux.out
roots.out
frost.out
salt.out
solute.out
LIST
"$TOOLS/talm-plot" "$short" >"$SCRATCH/short.log" || fail "talm-plot failed on the short form: $(cat "$SCRATCH/short.log")"
for f in soil-temperature soil-water snow-frost water-balance; do check_png "$short/$f.png"; done

# A directory without a run file list is an error.
mkdir "$SCRATCH/empty"
if "$TOOLS/talm-plot" "$SCRATCH/empty" >/dev/null 2>&1; then fail "talm-plot accepted a directory without TALMMOD.FOF"; fi
echo "talm-plot: all checks passed"
