#!/usr/bin/env bash
# Screenshots of the real editor under Xvfb, so the pictures in docs/ stay
# true: the three pages and the three dialogs, opened as a user would.
#   screenshots.sh OUT_DIR [--draw RESULT.bmp]
# --draw also draws a small glyph through the paint editor, takes it with the
# page's OK and saves it to RESULT.bmp (plus a screenshot of the drawing).
# Needs a built host (scripts/build.sh); uses a Windows directory of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=${1:?usage: screenshots.sh OUT_DIR [--draw RESULT.bmp]}
result=
[ "${2:-}" = --draw ] && result=${3:?--draw needs the file the glyph goes to}
mkdir -p "$out"

# The drive box shows the glyph folder's host path: a plain one where it is
# free, so the pictures name no random folder.
work=/tmp/pictavo
mkdir "$work" 2>/dev/null || work=$(mktemp -d)
source scripts/xvfb.sh
cleanup() {
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/windir" "$work/glyphs" "$work/runtime"
chmod 700 "$work/runtime"
cp resources/glyphs/*.bmp "$work/glyphs/"
printf '[Drives]\nC=%s\nG=%s\n' "$work/glyphs" "$work/glyphs" >"$work/windir/PICTAVO.INI"
printf '[Pictavo]\nDir=G:\\\nLeft Pos=40\nTop Pos=40\n' >"$work/windir/DELPHI.INI"
printf '[FavouriteList]\n0=G:\\heart.bmp\n1=G:\\mail.bmp\n2=G:\\star.bmp\n' >>"$work/windir/DELPHI.INI"
export PICTAVO_WINDIR=$work/windir QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
cp resources/glyphs/button_ok.bmp "$work/incoming.bmp"

fail() {
  echo "screenshots: $*" >&2
  exit 1
}

start_xvfb
# A window manager draws the frames a user sees; without one the shots are
# of the bare windows.
if command -v openbox >/dev/null; then
  start_wm || true
fi

args=("$work/incoming.bmp" -o "$work/result.bmp")
build/host/pictavo "${args[@]}" >"$work/host.log" 2>&1 &
pid=$!
window=$(wait_for_window Pictavo 60 "$pid") || fail "the editor window did not appear"
sleep 2 # the first paint

# shot NAME [WINDOW]: the window as OUT_DIR/NAME.png.
shot() {
  sleep 1
  screenshot "$out/$1.png" "${2:-$window}"
}

# click X Y: a click at a place of the editor window.
click() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
}

# dialog TITLE X Y NAME: the toolbar button at X,Y opens the dialog; its shot
# is NAME.png, and Escape (or Return, for Options, which ignores Escape)
# closes it again.
dialog() {
  local box
  click "$2" "$3"
  box=$(wait_for_window "$1" 30 "$pid") || fail "the $1 dialog did not open"
  shot "$4" "$box"
  if [ "$1" = Options ]; then press_key "$box" Return; else press_key "$box" Escape; fi
  sleep 1
}

shot glyph-list
dialog Options 190 44 options
dialog 'Change Directory' 79 44 change-directory
press_key "$window" alt+f
shot favourite-list
press_key "$window" alt+p
shot paint-editor
dialog '^New$' 109 41 new-size

status=1
if [ -n "$result" ]; then
  # A blank picture from the New dialog (16 x 16), a frame and a diagonal
  # on it (zoom 1, at the painter's top-left), then the page's OK.
  click 109 41
  box=$(wait_for_window '^New$' 30 "$pid") || fail "the New dialog did not open"
  press_key "$box" Return
  sleep 1
  press_key "$window" r
  drag "$window" 39 62 52 75
  press_key "$window" l
  drag "$window" 41 64 51 74
  drag "$window" 41 73 51 63
  # Zoomed in, so the shot shows the drawing.
  for step in 1 2 3 4 5; do press_key "$window" plus; done
  shot drawn-glyph
  click 25 41
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "the paint editor's OK ended with status $status"
  cp "$work/result.bmp" "$result"
else
  press_key "$window" Escape
  wait "$pid" || true
fi
echo "Screenshots are in $out"
