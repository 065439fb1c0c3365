# talm-plot writes the figures a run has the data for, and only those: a winter run (snow and
# frozen soil, no plants) and a crop run that compares measured with simulated profiles (plants,
# no snow, no frost).
source "$(dirname "$0")/common.sh" "$@"

# Figures of DIR as the sorted list of their names.
figures() { (cd "$1" && ls -- *.png 2>/dev/null | sed 's/\.png$//' | sort | tr '\n' ' '); }
SOIL="energy-balance matric-potential profiles soil-temperature soil-water water-balance"

run_example snow-winter "$SCRATCH/winter"
"$TOOLS/talm-plot" "$SCRATCH/winter" --out "$SCRATCH/figs" --dates 2005-01-15,2005-03-01 \
  >"$SCRATCH/plot.log" 2>&1 || fail "talm-plot failed: $(cat "$SCRATCH/plot.log")"
want="$(echo $SOIL frost snow | tr ' ' '\n' | sort | tr '\n' ' ')"
[[ "$(figures "$SCRATCH/figs")" == "$want" ]] || fail "winter figures: $(figures "$SCRATCH/figs"), want $want"
for f in $want; do
  check_png "$SCRATCH/figs/$f.png"
  grep -q "wrote $SCRATCH/figs/$f.png" "$SCRATCH/plot.log" || fail "talm-plot did not report $f.png"
done
grep -q "skipped canopy" "$SCRATCH/plot.log" || fail "the skipped canopy figure is not reported"

# The crop month with the comparison switched on (LVLOUT(2), the 17th switch of the long form)
# and one measured profile in the middle of the run; the temperature file, which also gives the
# lower boundary, keeps its last record. Figures go into the run directory by default.
crop="$SCRATCH/crop"
cp -r "$SRC/examples/crop" "$crop"
awk 'NR == 7 { $17 = 1 } { print }' "$SRC/examples/crop/TALMMOD.FOF" >"$crop/TALMMOD.FOF"
for f in moisture.inp temperature.inp; do
  awk 'NR == 1 { print; $1 = 196; $2 = 12; print; next } { print }' "$SRC/examples/crop/$f" >"$crop/$f"
done
(cd "$crop" && "$TALM" </dev/null >talm.screen 2>&1) || fail "the crop comparison run failed: $(tail -5 "$crop/talm.screen")"
"$TOOLS/talm-plot" "$crop" >"$SCRATCH/crop.log" 2>&1 || fail "talm-plot failed on the crop run: $(cat "$SCRATCH/crop.log")"
want="$(echo $SOIL canopy profile-comparison | tr ' ' '\n' | sort | tr '\n' ' ')"
[[ "$(figures "$crop")" == "$want" ]] || fail "crop figures: $(figures "$crop"), want $want"
for f in $want; do check_png "$crop/$f.png"; done
grep -q "skipped snow" "$SCRATCH/crop.log" || fail "the skipped snow figure is not reported"

# A directory without a run file list and a date that is none are errors.
mkdir "$SCRATCH/empty"
if "$TOOLS/talm-plot" "$SCRATCH/empty" >/dev/null 2>&1; then fail "talm-plot accepted a directory without TALMMOD.FOF"; fi
if "$TOOLS/talm-plot" "$crop" --dates 1998-07-32 >/dev/null 2>&1; then fail "talm-plot accepted the date 1998-07-32"; fi
echo "talm-plot: all checks passed"
