# talm-batch runs several run directories at once, each in its own directory with its own
# screen file, and reports every exit status; a broken run makes the batch fail, a run that
# completed with convergence problems is reported as such and gives the batch status 3. Earlier
# outputs are replaced only with --overwrite; summary.csv holds each run's status and totals.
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

# summary.csv, in the current directory: a row per run in the order given.
[[ -f summary.csv ]] || fail "no summary.csv"
cp summary.csv first.csv
header="run,status,substeps_given_up,precipitation_mm,et_mm,transpiration_mm,deep_percolation_mm,runoff_mm,storage_change_mm,largest_daily_balance_error_mm"
[[ "$(head -1 summary.csv)" == "$header" ]] || fail "summary.csv header: $(head -1 summary.csv)"
[[ "$(tail -n +2 summary.csv | cut -d, -f1,2 | tr '\n' ' ')" == "one,0 two words,0 three,0 broken,1 hard,3 " ]] ||
  fail "summary.csv runs and statuses: $(cat summary.csv)"
row() { grep "^$1," summary.csv; }
# The residue run writes its water balance: its precipitation is the weather file's, and its
# totals close the balance (precipitation = ET + deep percolation + runoff + storage change)
# within the rounding of 31 daily records.
IFS=, read -r _ _ given p et tr perc ro ds err <<<"$(row three)"
want_p="$(awk '{s += $7} END {printf "%.2f", s}' "$SCRATCH/three/weather.inp")"
awk -v p="$p" -v w="$want_p" 'BEGIN {exit !(p != "" && (p - w)^2 < 0.05^2)}' || fail "precipitation $p, the weather file has $want_p"
awk -v p="$p" -v et="$et" -v perc="$perc" -v ro="$ro" -v ds="$ds" 'BEGIN {r = p - et - perc - ro - ds; exit !(et > 1 && perc > 1 && (r * r) < 0.3^2)}' ||
  fail "the residue run's totals do not close: $(row three)"
[[ "$tr" == "0.00" && "$given" == "0" ]] || fail "transpiration or sub-steps of the residue run: $(row three)"
want_err="$(sed -n 's/^ *Water balance error *: *\([^ ]*\) mm.*/\1/p' "$SCRATCH/three/main.out")"
[[ -n "$err" && "$err" == "$want_err" ]] || fail "balance error $err, the run summary has $want_err"
# The bare soil run does not switch the water balance file on: no totals, but its run summary.
[[ "$(row one)" =~ ^one,0,0,,,,,,,-?[0-9]+\.[0-9][0-9]$ ]] || fail "the bare soil row: $(row one)"
[[ "$(row broken)" == "broken,1,,,,,,,," ]] || fail "a stopped run has values: $(row broken)"
IFS=, read -r _ _ given _ <<<"$(row hard)"
((given > 0)) || fail "the hard run gave up no sub-steps: $(row hard)"

# Outputs of an earlier run stay unless --overwrite is given.
echo "an earlier main.out" >"$SCRATCH/one/main.out"
if "$TOOLS/talm-batch" --talm "$TALM" --summary again.csv one >again.log 2>&1; then fail "existing outputs replaced without --overwrite"; fi
[[ "$(cat "$SCRATCH/one/main.out")" == "an earlier main.out" ]] || fail "main.out changed without --overwrite"
grep -q "^one,1," again.csv || fail "the refused run is not in again.csv: $(cat again.csv)"
"$TOOLS/talm-batch" --talm "$TALM" --overwrite --summary again.csv one >again.log 2>&1 || fail "--overwrite failed: $(cat again.log)"
grep -q "Run summary" "$SCRATCH/one/main.out" || fail "--overwrite did not replace main.out"
grep -q "^one,0,0," again.csv || fail "again.csv after --overwrite: $(cat again.csv)"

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

# With --dask the same batch runs on the workers of a Dask cluster (here a scheduler and two
# worker processes on this machine), each run on a scratch copy whose outputs come back: the
# same statuses, screen files, outputs and summary.csv as with GNU parallel.
if /usr/bin/python3 -c 'import distributed' 2>/dev/null; then
  mkdir "$SCRATCH/dask"
  for d in one three broken hard; do cp -r "$SCRATCH/$d" "$SCRATCH/dask/$d"; rm -f "$SCRATCH/dask/$d"/*.out "$SCRATCH/dask/$d/talm.screen"; done
  touch "$SCRATCH/cluster.up"
  cat >"$SCRATCH/cluster.py" <<'PY'
import os, sys, time
from distributed import LocalCluster
if __name__ == "__main__":  # the worker processes import this file again
    with LocalCluster(n_workers=2, threads_per_worker=1, dashboard_address=None) as cluster:
        print(cluster.scheduler_address, flush=True)
        while os.path.exists(sys.argv[1]):
            time.sleep(0.1)
PY
  PYTHONPATH="$SRC/python" /usr/bin/python3 "$SCRATCH/cluster.py" "$SCRATCH/cluster.up" >"$SCRATCH/cluster.addr" 2>"$SCRATCH/cluster.log" &
  cluster_pid=$!
  trap 'rm -f "$SCRATCH/cluster.up"; wait "$cluster_pid" 2>/dev/null; rm -rf "$SCRATCH"' EXIT
  for _ in $(seq 100); do [[ -s "$SCRATCH/cluster.addr" ]] && break; sleep 0.1; done
  address="$(cat "$SCRATCH/cluster.addr")"
  [[ "$address" == tcp://* ]] || fail "no Dask cluster: $(cat "$SCRATCH/cluster.log")"
  cd "$SCRATCH/dask"
  status=0
  "$TOOLS/talm-batch" --dask "$address" --talm "$TALM" one three broken hard >batch.log 2>&1 || status=$?
  ((status == 1)) || fail "talm-batch --dask exited with $status, not 1: $(cat batch.log)"
  [[ "$(tail -n +2 summary.csv)" == "$(grep -E '^(one|three|broken|hard),' ../first.csv)" ]] ||
    fail "summary.csv of the Dask batch: $(cat summary.csv) against that of GNU parallel: $(cat ../first.csv)"
  cmp -s one/soiltemp.out ../one/soiltemp.out || fail "one/soiltemp.out did not come back from the worker"
  grep -q "Normal completion" one/talm.screen || fail "one/talm.screen lacks the end of the run"
  grep -q "CANNOT BE OPENED" broken/talm.screen || fail "the broken run's message is not in its screen file"
  # A second batch without --overwrite: refused by every run, nothing changed.
  "$TOOLS/talm-batch" --dask "$address" --talm "$TALM" --summary again.csv one >again.log 2>&1 && fail "outputs replaced without --overwrite"
  grep -q "^one,1," again.csv || fail "the refused Dask run: $(cat again.csv)"
  cmp -s one/soiltemp.out ../one/soiltemp.out || fail "one/soiltemp.out changed without --overwrite"
  cd "$SCRATCH"
fi
echo "talm-batch: all checks passed"
