# talm-batch runs several run directories at once, each in its own directory with its own
# screen file, and reports every exit status; a broken run makes the batch fail.
source "$(dirname "$0")/common.sh" "$@"

cp -r "$SRC/examples/bare-soil" "$SCRATCH/one"
cp -r "$SRC/examples/bare-soil" "$SCRATCH/two words"
cp -r "$SRC/examples/residue" "$SCRATCH/three"
cp -r "$SRC/examples/bare-soil" "$SCRATCH/broken"
rm "$SCRATCH/broken/weather.inp"

cd "$SCRATCH"
status=0
"$TOOLS/talm-batch" --talm "$TALM" -j 4 one "two words" three broken >batch.log 2>&1 || status=$?
cat batch.log
((status == 1)) || fail "talm-batch exited with $status, not 1, with a broken run"
for d in one "two words" three; do
  grep -Eq "^0 .*normal completion +$SCRATCH/$d\$" batch.log || fail "no status 0 reported for $d"
  grep -q "Normal completion" "$SCRATCH/$d/talm.screen" || fail "$d/talm.screen lacks the end of the run"
  [[ -s "$SCRATCH/$d/main.out" && -s "$SCRATCH/$d/soiltemp.out" ]] || fail "$d has no output files"
done
grep -Eq "^1 .*stopped by an input error +$SCRATCH/broken\$" batch.log || fail "status 1 of the broken run not reported"
grep -q "CANNOT BE OPENED" "$SCRATCH/broken/talm.screen" || fail "the broken run's message is not in its screen file"
# The residue run has its own outputs, not those of the bare soil runs beside it.
grep -q "RESIDUE LAYERS" "$SCRATCH/three/main.out" || fail "three/main.out is not the residue run's"
if grep -q "RESIDUE LAYERS" "$SCRATCH/one/main.out"; then fail "one/main.out holds residue output"; fi
[[ ! -e "$SCRATCH/main.out" && ! -e "$SCRATCH/talm.screen" ]] || fail "files written outside the run directories"

# All good: exit status 0. The same directory twice is refused.
cp -r "$SRC/examples/bare-soil" "$SCRATCH/four"
"$TOOLS/talm-batch" --talm "$TALM" four >ok.log 2>&1 || fail "talm-batch failed on a good run: $(cat ok.log)"
grep -q "all runs completed normally" ok.log || fail "no summary line"
if "$TOOLS/talm-batch" --talm "$TALM" one "$SCRATCH/one" >twice.log 2>&1; then fail "the same directory twice was accepted"; fi
echo "talm-batch: all checks passed"
