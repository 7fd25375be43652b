#!/usr/bin/env bash
# Builds the editor (the libraries and the host, no tests) and opens it
# through the host on the sample glyphs, the way the development environment
# would: on a copy of one sample, with the result written to
# build/run-out/result.bmp. It uses a Windows directory of its own
# (build/run-windir), so the user's own settings are not touched.
# Without a display it saves screenshots of the pages and dialogs from the
# real editor on a virtual display, and a glyph drawn in its paint editor.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/build.sh --app

windir=$root/build/run-windir
glyphs=$root/build/run-glyphs
out=$root/build/run-out
mkdir -p "$windir" "$glyphs" "$out"
# A copy of the samples, so that saving into the glyph list's folder leaves
# the repository's files alone; files the user adds there are kept.
cp resources/glyphs/*.bmp "$glyphs/"

# G: (and C:, the first call's default folder) are the samples' copy.
cat >"$windir/PICTAVO.INI" <<INI
[Drives]
C=$glyphs
G=$glyphs
INI
# The editor keeps its settings here between runs; start on the samples.
if [ ! -f "$windir/DELPHI.INI" ]; then
  printf '[Pictavo]\nDir=G:\\\n' >"$windir/DELPHI.INI"
fi
export PICTAVO_WINDIR=$windir
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR=$root/build/run-runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi

cp resources/glyphs/button_ok.bmp "$out/incoming.bmp"
rm -f "$out/result.bmp"
host=(build/host/pictavo "$out/incoming.bmp" -o "$out/result.bmp")

report() {
  case $1 in
    0) echo "The new glyph is in $out/result.bmp" ;;
    1) echo "Cancelled: no new glyph." ;;
    *) echo "The editor failed (exit status $1)." >&2 ;;
  esac
}

if [ -n "${DISPLAY:-}" ]; then
  status=0
  "${host[@]}" || status=$?
  report "$status"
  exit $((status <= 1 ? 0 : status))
fi

# No display: show what the editor looks like instead, from the real editor
# on a virtual display, and draw a glyph through its paint editor.
echo "No display: running the editor on a virtual display."
bash scripts/screenshots.sh "$out/screenshots" --draw "$out/drawn-glyph.bmp"
echo "The three pages and the dialogs, as screenshots: $out/screenshots/*.png"
echo "A glyph drawn in the paint editor and taken with its OK: $out/drawn-glyph.bmp"
echo "  (on the screen before OK: $out/screenshots/drawn-glyph.png)"
