# talm-runs makes one run directory per table row with the placeholders replaced, and refuses
# run names that would lead outside the output directory or a table without a name column; the
# parameters of each run reach talm-batch's summary.csv.
source "$(dirname "$0")/common.sh" "$@"

set_dir="$SCRATCH/set"
cp -r "$SRC/examples/bare-soil" "$set_dir"
# Saturated conductivity and air-entry potential of the top node become parameters.
sed -i 's/^0.000 10 70 20 0 3 1300 1.0 0 -0.8 /0.000 10 70 20 0 3 1300 {{KSAT}} 0 {{AIRENTRY}} /' "$set_dir/site.inp"
grep -q '{{KSAT}}' "$set_dir/site.inp" || fail "the test input set has no placeholder"
printf 'run,KSAT,AIRENTRY\n# a comment row\nksat-low,0.5,-0.8\n\nksat-high, 2.0 ,-0.9\n' >"$SCRATCH/table.csv"

out="$SCRATCH/out"
"$TOOLS/talm-runs" "$set_dir" "$SCRATCH/table.csv" --out "$out" >"$SCRATCH/runs.log" || fail "talm-runs failed: $(cat "$SCRATCH/runs.log")"
[[ "$(ls "$out")" == $'ksat-high\nksat-low' ]] || fail "unexpected run directories: $(ls "$out")"
grep -q '^0.000 10 70 20 0 3 1300 0.5 0 -0.8 0.45 5.0' "$out/ksat-low/site.inp" || fail "ksat-low not substituted"
grep -q '^0.000 10 70 20 0 3 1300 2.0 0 -0.9 0.45 5.0' "$out/ksat-high/site.inp" || fail "ksat-high not substituted"
if grep -rq '{{' "$out"; then fail "placeholders left in the run directories"; fi
cmp -s "$set_dir/weather.inp" "$out/ksat-low/weather.inp" || fail "weather.inp changed in the copy"
grep -q '{{KSAT}}' "$set_dir/site.inp" || fail "the input set itself was changed"
[[ "$(cat "$out/ksat-high/talm-run.csv")" == $'run,KSAT,AIRENTRY\nksat-high,2.0,-0.9' ]] ||
  fail "ksat-high/talm-run.csv: $(cat "$out/ksat-high/talm-run.csv")"

# An existing run directory is kept unless --force.
if "$TOOLS/talm-runs" "$set_dir" "$SCRATCH/table.csv" --out "$out" >/dev/null 2>&1; then fail "existing run directories were replaced"; fi
"$TOOLS/talm-runs" "$set_dir" "$SCRATCH/table.csv" --out "$out" --force >/dev/null || fail "--force did not replace"

# Bad names, and a placeholder without a column, are refused before anything is written.
mkdir "$SCRATCH/guard"
for bad in '../escape' 'a/b' '-rf' '..' '.' '' 'x\y'; do
  printf 'run,KSAT,AIRENTRY\ngood,1,1\n%s,0.5,-0.8\n' "$bad" >"$SCRATCH/bad.csv"
  if "$TOOLS/talm-runs" "$set_dir" "$SCRATCH/bad.csv" --out "$SCRATCH/guard/out" >/dev/null 2>"$SCRATCH/bad.log"; then
    fail "run name '$bad' was accepted"
  fi
  grep -q "run name" "$SCRATCH/bad.log" || fail "no reason given for '$bad': $(cat "$SCRATCH/bad.log")"
  [[ ! -e "$SCRATCH/guard/out" && ! -e "$SCRATCH/escape" && ! -e "$SCRATCH/guard/-rf" ]] || fail "files written for '$bad'"
done
printf 'run,KSAT\nx,0.5\n' >"$SCRATCH/missing.csv"
if "$TOOLS/talm-runs" "$set_dir" "$SCRATCH/missing.csv" --out "$SCRATCH/guard/out" >/dev/null 2>"$SCRATCH/missing.log"; then
  fail "a placeholder without a column was accepted"
fi
grep -q 'AIRENTRY' "$SCRATCH/missing.log" || fail "the missing column is not named"
[[ ! -e "$SCRATCH/guard/out" ]] || fail "files written for a table with a missing column"
# A table that begins with a parameter column has no run names: said so, not taken as names.
printf 'AIRENTRY,KSAT\n-0.8,0.5\n' >"$SCRATCH/noname.csv"
if "$TOOLS/talm-runs" "$set_dir" "$SCRATCH/noname.csv" --out "$SCRATCH/guard/out" >/dev/null 2>"$SCRATCH/noname.log"; then
  fail "a table without a name column was accepted"
fi
grep -q "no name column" "$SCRATCH/noname.log" || fail "no reason given for the missing name column: $(cat "$SCRATCH/noname.log")"
[[ ! -e "$SCRATCH/guard/out" ]] || fail "files written for a table without a name column"

# The directories made run as they are.
"$TOOLS/talm-batch" --talm "$TALM" --summary "$SCRATCH/summary.csv" "$out"/*/ >"$SCRATCH/batch.log" 2>&1 ||
  fail "the made runs failed: $(cat "$SCRATCH/batch.log")"
[[ "$(cut -d, -f1-4 "$SCRATCH/summary.csv")" == $'run,KSAT,AIRENTRY,status\nksat-high,2.0,-0.9,0\nksat-low,0.5,-0.8,0' ]] ||
  fail "summary.csv lacks the parameters: $(cat "$SCRATCH/summary.csv")"
echo "talm-runs: all checks passed"
