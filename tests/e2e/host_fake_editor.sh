#!/usr/bin/env bash
# The host against a stand-in editor library (fake_editor.cpp), no window:
#   host_fake_editor.sh CASE HOST FAKE_LIBRARY SOURCE_DIR
# The host is copied beside the stand-in as ../editor/libpictavo.so, where it
# looks first. Every case also checks that no bitmap handle is left alive.
set -euo pipefail
case_name=$1 host=$2 fake=$3 source_dir=$4

source "$source_dir/tests/e2e/lib.sh"
make_work
mkdir -p "$work/host" "$work/editor"
cp "$host" "$work/host/pictavo"
cp "$fake" "$work/editor/libpictavo.so"
sample=$source_dir/resources/glyphs/strip_arrows.bmp
cp "$sample" "$work/glyph.bmp"
export PICTAVO_WINDIR=$work HOME=$work

# run MODE WANT_STATUS ARGS...: the host's status and its handle report.
run() {
  local mode=$1 want=$2 got=0
  shift 2
  FAKE_EDITOR=$mode timeout 60 "$work/host/pictavo" "$@" >"$work/out.log" 2>&1 || got=$?
  cat "$work/out.log"
  [ "$got" -eq "$want" ] || fail "status $got, not $want"
  grep -q '^live handles: 0$' "$work/out.log" || fail "the host left bitmap handles alive"
}
unchanged() {
  cmp -s "$work/glyph.bmp" "$sample" || fail "the incoming glyph file changed"
}

case $case_name in
  cancel)
    run cancel 1 "$work/glyph.bmp" -o "$work/result.bmp"
    [ ! -e "$work/result.bmp" ] || fail "a result was written"
    unchanged
    ;;
  refuse)
    run refuse 2 "$work/glyph.bmp"
    unchanged
    ;;
  refuse-no-glyph)
    run refuse 2 -o "$work/result.bmp"
    [ ! -e "$work/result.bmp" ] || fail "a result was written"
    ;;
  new-glyph)
    run mirror 0 "$work/glyph.bmp" -o "$work/result.bmp"
    convert "$sample" -flop "$work/expected.png"
    compare -metric AE "$work/result.bmp" "$work/expected.png" null: 2>/dev/null || fail "the result is not the returned glyph"
    unchanged
    ;;
  new-glyph-over)
    # No window was ever shown, so nobody can be asked: the file stays.
    run mirror 1 "$work/glyph.bmp"
    grep -q 'left as it is' "$work/out.log" || fail "the host did not say the file was kept"
    unchanged
    run same 1 "$work/glyph.bmp"
    unchanged
    ;;
  new-glyph-over-o)
    run mirror 0 "$work/glyph.bmp" -o "$work/glyph.bmp"
    convert "$sample" -flop "$work/expected.png"
    compare -metric AE "$work/glyph.bmp" "$work/expected.png" null: 2>/dev/null || fail "the glyph file was not replaced"
    ls "$work" | grep -qv -e '^glyph.bmp$' -e '^host$' -e '^editor$' -e '^expected.png$' -e '^out.log$' &&
      fail "a temporary file was left beside the glyph: $(ls "$work")"
    ;;
  no-glyph)
    run mirror 1 -o "$work/result.bmp"
    [ ! -e "$work/result.bmp" ] || fail "a result was written"
    ;;
  bogus-result)
    run bogus 2 "$work/glyph.bmp"
    unchanged
    ;;
  *) fail "unknown case" ;;
esac
echo "ok ($case_name)"
