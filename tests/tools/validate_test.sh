# tools/validate in its short form: every case runs, the report and its figures are written, and
# every case lies within its tolerance (--check).
source "$(dirname "$0")/common.sh" "$@"

"$TOOLS/validate" --talm "$TALM" --out "$SCRATCH/docs" --fast --check >"$SCRATCH/validate.log" 2>&1 ||
  fail "tools/validate --fast --check failed: $(cat "$SCRATCH/validate.log")"
report="$SCRATCH/docs/validation.md"
[[ -f "$report" ]] || fail "validation.md was not written"
grep -q "^## Summary" "$report" || fail "validation.md has no summary"
for f in heatwave freezing drainage greenampt solute convergence; do
  check_png "$SCRATCH/docs/validation/$f.png"
  grep -q "(validation/$f.png)" "$report" || fail "validation.md does not show $f.png"
done
if grep -q "FAIL" "$report"; then fail "a case failed but --check passed"; fi
echo "validate: all checks passed"
