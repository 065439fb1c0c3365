# talm-batch runs several run directories at once, each in its own directory with its own
# screen file, and reports every exit status; a broken run makes the batch fail, a run that
# completed with convergence problems is reported as such and gives the batch status 3.
source "$(dirname "$0")/common.sh" "$@"

cp -r "$SRC/examples/bare-soil" "$SCRATCH/one"
cp -r "$SRC/examples/bare-soil" "$SCRATCH/two words"
cp -r "$SRC/examples/residue" "$SCRATCH/three"
cp -r "$SRC/examples/bare-soil" "$SCRATCH/broken"
rm "$SCRATCH/broken/weather.inp"
# One day of bare soil with a convergence tolerance no iteration can meet: every sub-step is
# given up at the finest division and the run ends with status 3.
hard_set() {
  cp -r "$SRC/examples/bare-soil" "$1"
  sed -i '2s/^121 0 1998 151 1998$/121 0 1998 121 1998/; 4s/^0 0 0 15 0 0.01 1 /0 0 0 15 0 1e-9 1 /' "$1/site.inp"
  grep -q '^0 0 0 15 0 1e-9 1 ' "$1/site.inp" || fail "the tolerance of $1 was not set"
}
hard_set "$SCRATCH/hard"

cd "$SCRATCH"
status=0
"$TOOLS/talm-batch" --talm "$TALM" -j 4 one "two words" three broken hard >batch.log 2>&1 || status=$?
cat batch.log
((status == 1)) || fail "talm-batch exited with $status, not 1, with a broken run"
for d in one "two words" three; do
  grep -Eq "^0 .*normal completion +$SCRATCH/$d\$" batch.log || fail "no status 0 reported for $d"
  grep -q "Normal completion" "$SCRATCH/$d/talm.screen" || fail "$d/talm.screen lacks the end of the run"
  [[ -s "$SCRATCH/$d/main.out" && -s "$SCRATCH/$d/soiltemp.out" ]] || fail "$d has no output files"
done
grep -Eq "^1 .*stopped by an input error +$SCRATCH/broken\$" batch.log || fail "status 1 of the broken run not reported"
grep -q "CANNOT BE OPENED" "$SCRATCH/broken/talm.screen" || fail "the broken run's message is not in its screen file"
grep -Eq "^3 .*completed with convergence problems +$SCRATCH/hard\$" batch.log || fail "status 3 of the hard run not reported"
grep -q "Completed with convergence problems" "$SCRATCH/hard/talm.screen" || fail "hard/talm.screen lacks its summary"
# The residue run has its own outputs, not those of the bare soil runs beside it.
grep -q "RESIDUE LAYERS" "$SCRATCH/three/main.out" || fail "three/main.out is not the residue run's"
if grep -q "RESIDUE LAYERS" "$SCRATCH/one/main.out"; then fail "one/main.out holds residue output"; fi
[[ ! -e "$SCRATCH/main.out" && ! -e "$SCRATCH/talm.screen" ]] || fail "files written outside the run directories"

# All good: exit status 0. The same directory twice is refused.
cp -r "$SRC/examples/bare-soil" "$SCRATCH/four"
"$TOOLS/talm-batch" --talm "$TALM" four >ok.log 2>&1 || fail "talm-batch failed on a good run: $(cat ok.log)"
grep -q "all runs completed normally" ok.log || fail "no summary line"
# Runs that all completed, one of them with convergence problems: batch status 3, not 0 or 1.
cp -r "$SRC/examples/bare-soil" "$SCRATCH/five"
hard_set "$SCRATCH/hard2"
status=0
"$TOOLS/talm-batch" --talm "$TALM" five hard2 >mixed.log 2>&1 || status=$?
((status == 3)) || fail "talm-batch exited with $status, not 3, with a run with convergence problems: $(cat mixed.log)"
grep -Eq "^0 .*normal completion +$SCRATCH/five\$" mixed.log || fail "no status 0 reported for five"
grep -q "1 run(s) completed with convergence problems" mixed.log || fail "no line on the convergence problems"
if grep -q "all runs completed normally" mixed.log; then fail "a batch with convergence problems reported as normal"; fi
if "$TOOLS/talm-batch" --talm "$TALM" one "$SCRATCH/one" >twice.log 2>&1; then fail "the same directory twice was accepted"; fi
echo "talm-batch: all checks passed"
