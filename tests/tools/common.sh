# Shared by the tests of the user tools: arguments, a scratch directory removed at the end, and
# the checks. Each test is run as: bash TEST.sh TALM_EXECUTABLE SOURCE_DIR
set -euo pipefail
TALM="${1:?talm executable}"
SRC="${2:?source directory}"
TOOLS="$SRC/tools"
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Copy an example and run it there as a user would, with standard input at end of file.
run_example() {
  local name="$1" dir="$2"
  cp -r "$SRC/examples/$name" "$dir"
  (cd "$dir" && "$TALM" </dev/null >talm.screen 2>&1) || fail "example $name did not run: $(tail -5 "$dir/talm.screen")"
}

# A PNG file: the eight signature bytes and more than a few kilobytes of picture.
check_png() {
  local f="$1"
  [[ -f "$f" ]] || fail "$f was not written"
  [[ "$(head -c 8 "$f" | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] || fail "$f is not a PNG file"
  (($(stat -c %s "$f") > 5000)) || fail "$f is too small to hold a figure"
}
