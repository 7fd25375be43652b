#!/usr/bin/env bash
# The glyph property editor's watch on the edited components
# (hosts/pascal/design/pictavoeditwatch.pas), built with lazbuild against the
# IDE's interface package and run without the IDE:
#   editwatch_test.sh SOURCE_DIR OUT_DIR
set -euo pipefail
source_dir=$1 out_dir=$2

fail() {
  echo "FAIL (editwatch): $*" >&2
  exit 1
}
command -v lazbuild >/dev/null || fail "lazbuild is missing (bash scripts/setup.sh --tests)"

# Lazarus writes a package's units beside its sources or, where it may not,
# below the configuration folder; as root it may write anywhere, so it
# builds as nobody, in a folder of its own that nobody can reach.
stage=$out_dir/editwatch as_builder=()
if [ "$(id -u)" -eq 0 ]; then
  stage=$(mktemp -d)
  trap 'rm -rf "$stage"' EXIT
  chmod 755 "$stage"
  as_builder=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$stage")
fi
rm -rf "$stage/src" && mkdir -p "$stage" "$out_dir"
cp -r "$source_dir/hosts/pascal" "$stage/src"
cp -r "$source_dir/tests/pascal" "$stage/src/tests"
[ "$(id -u)" -ne 0 ] || chown -R nobody:nogroup "$stage"
(cd "$stage/src/tests" && timeout 900 "${as_builder[@]}" lazbuild -B --pcp="$stage/config" \
  --lazarusdir=/usr/lib/lazarus/default --ws=nogui editwatch_test.lpi) >"$out_dir/editwatch-build.log" 2>&1 || {
  grep -E '(Error|Fatal):' "$out_dir/editwatch-build.log" | grep -v 'unable to create package output directory' >&2 ||
    tail -20 "$out_dir/editwatch-build.log" >&2
  fail "lazbuild editwatch_test.lpi failed"
}
"$stage/src/tests/editwatch_test"
