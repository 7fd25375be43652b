#!/usr/bin/env bash
# End-to-end runs of the real host:
#   host_e2e.sh CASE HOST SOURCE_DIR OUT_DIR [PICTURE_TOOL]
#   usage       bad command lines end with status 2 before any window opens
#   escape      the window opens (a screenshot that is not blank); Escape
#               ends the call with status 1 and writes nothing
#   enter       Enter presses the glyph list's OK: status 0, and -o holds
#               the first glyph of the list
#   enter-over  the same without -o: the incoming glyph file is replaced
#   favourite   the second glyph goes to the favourite list, the first is
#               taken again, and the favourite list's OK (Enter) returns the
#               favourite; the list is kept in DELPHI.INI
#   paint       on the paint editor page, a freehand stroke across the list's
#               first glyph, then the page's OK: the result is that glyph
#               with the stroke (PICTURE_TOOL finds things on the screen)
# Each run has its own Windows directory and glyph folder.
set -euo pipefail
case_name=$1 host=$2 source_dir=$3 out_dir=$4 picture_tool=${5:-}

fail() {
  echo "FAIL ($case_name): $*" >&2
  exit 1
}

work=$(mktemp -d)
mkdir -p "$out_dir"
source "$source_dir/scripts/xvfb.sh"
cleanup() {
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

expect_status() {
  local want=$1 got=0
  shift
  timeout 60 "$@" >/dev/null 2>&1 || got=$?
  [ "$got" -eq "$want" ] || fail "$* ended with status $got, not $want"
}

if [ "$case_name" = usage ]; then
  expect_status 2 "$host"
  expect_status 2 "$host" -o
  expect_status 2 "$host" a.bmp b.bmp
  expect_status 2 "$host" --bogus
  expect_status 2 "$host" "$work/missing.bmp"
  printf 'not a bitmap' >"$work/broken.bmp"
  expect_status 2 "$host" "$work/broken.bmp" -o "$work/out.bmp"
  expect_status 2 "$host" -o "$work/no/such/folder/out.bmp"
  expect_status 2 "$host" -o "$work"
  [ ! -e "$work/out.bmp" ] || fail "a failed run wrote a result"
  exit 0
fi

glyphs=$work/glyphs windir=$work/windir
mkdir -p "$glyphs" "$windir"
first=strip_zoom.bmp
[ "$case_name" = paint ] && first=heart.bmp
cp "$source_dir/resources/glyphs/$first" "$glyphs/a_first.bmp"
cp "$source_dir/resources/glyphs/mail.bmp" "$glyphs/b_second.bmp"
cp "$source_dir/resources/glyphs/button_ok.bmp" "$glyphs/c_third.bmp"
printf '[Drives]\nC=%s\nG=%s\n' "$glyphs" "$glyphs" >"$windir/PICTAVO.INI"
printf '[Pictavo]\nDir=G:\\\n' >"$windir/DELPHI.INI"
export PICTAVO_WINDIR=$windir HOME=$work XDG_CONFIG_HOME=$work/config
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

incoming=$work/incoming.bmp result=$work/result.bmp
cp "$source_dir/resources/glyphs/star.bmp" "$incoming"
args=("$incoming" -o "$result")
[ "$case_name" = enter-over ] && args=("$incoming")

start_xvfb
timeout 60 "$host" "${args[@]}" >"$work/host.log" 2>&1 &
pid=$!
window=$(wait_for_window Pictavo 40 "$pid") || {
  cat "$work/host.log" >&2
  fail "the editor window did not appear"
}
sleep 1
shot=$out_dir/screenshot-$case_name.png
screenshot "$shot"
colours=$(convert "$shot" -format %k info:)
[ "$colours" -gt 1 ] || fail "the screenshot $shot is blank"

# With no window manager the outer width is the window's own.
width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
[ "$width" = 432 ] || fail "the window is $width pixels wide, not 432"

# drag WINDOW X1 Y1 X2 Y2: a left-button stroke.
drag() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  xdotool mousemove --window "$1" "$4" "$5"
  sleep 0.2
  xdotool mouseup 1
  sleep 0.2
}

# find_on_screen PICTURE [find-wider]: the places where the window shows it,
# waiting up to ten seconds for them to be painted.
find_on_screen() {
  local tries places
  for tries in $(seq 1 20); do
    sleep 0.5
    screenshot "$work/page.png" "$window"
    places=$("$picture_tool" "${2:-find}" "$work/page.png" "$1")
    if [ -n "$places" ]; then
      echo "$places"
      return 0
    fi
  done
  return 1
}

# click_picture PICTURE WHAT [find-wider]: a click on the first place that
# shows it.
click_picture() {
  local x y
  read -r x y < <(find_on_screen "$1" "${3:-find}") || fail "cannot see $2"
  xdotool mousemove --window "$window" $((x + 8)) $((y + 8)) click 1
  sleep 0.5
}

case $case_name in
  escape) press_key "$window" Escape ;;
  paint)
    press_key "$window" alt+p
    # The painter and its preview both show the glyph at zoom 1; a stroke on
    # the preview does nothing, so stroke wherever the glyph is seen.
    places=$(find_on_screen "$glyphs/a_first.bmp") || fail "the paint editor does not show the list's first glyph"
    echo "glyph seen at: $places"
    while read -r x y; do
      drag "$window" $((x + 4)) $((y + 7)) $((x + 8)) $((y + 7))
    done <<<"$places"
    convert "$source_dir/resources/buttons/check.png" -crop 16x16+0+0 +repage "$work/ok.png"
    click_picture "$work/ok.png" "the paint editor's OK button"
    ;;
  favourite)
    # The glyph list draws its pictures one pixel wider.
    click_picture "$glyphs/b_second.bmp" "the second glyph in the list" find-wider
    convert "$source_dir/resources/buttons/star-small_plus.png" -crop 16x16+0+0 +repage "$work/add.png"
    click_picture "$work/add.png" "the button that adds a favourite"
    click_picture "$glyphs/a_first.bmp" "the first glyph in the list" find-wider
    press_key "$window" alt+f
    sleep 1
    press_key "$window" Return
    ;;
  *) press_key "$window" Return ;;
esac
status=0
wait "$pid" || status=$?
cat "$work/host.log"

same_pixels() {
  compare -metric AE "$1" "$2" null: 2>/dev/null
}
case $case_name in
  escape)
    [ "$status" -eq 1 ] || fail "Escape ended with status $status, not 1"
    [ ! -e "$result" ] || fail "Escape wrote a result"
    cmp -s "$incoming" "$source_dir/resources/glyphs/star.bmp" || fail "the incoming glyph file changed"
    grep -q '^Page=0' "$windir/DELPHI.INI" || fail "the settings were not saved in the run's own Windows directory"
    [ ! -e "$work/config/pictavo" ] && [ ! -e "$work/.config/pictavo" ] || fail "the default Windows directory was touched"
    ;;
  enter)
    [ "$status" -eq 0 ] || fail "Enter ended with status $status, not 0"
    [ -s "$result" ] || fail "Enter wrote no result"
    same_pixels "$result" "$glyphs/a_first.bmp" || fail "the result is not the list's first glyph"
    ;;
  enter-over)
    [ "$status" -eq 0 ] || fail "Enter ended with status $status, not 0"
    same_pixels "$incoming" "$glyphs/a_first.bmp" || fail "the incoming file was not replaced by the list's first glyph"
    ;;
  favourite)
    [ "$status" -eq 0 ] || fail "the favourite list's OK ended with status $status, not 0"
    same_pixels "$result" "$glyphs/b_second.bmp" || fail "the result is not the favourite"
    sed -n '/^\[FavouriteList\]/,/^\[/p' "$windir/DELPHI.INI" | grep -q 'b_second\.bmp' ||
      fail "the favourite list was not kept in DELPHI.INI"
    ;;
  paint)
    [ "$status" -eq 0 ] || fail "the paint editor's OK ended with status $status, not 0"
    changed=$("$picture_tool" diff "$result" "$glyphs/a_first.bmp") || fail "the result has another size"
    [ "$changed" = "$(printf '%s\n' '4 7' '5 7' '6 7' '7 7' '8 7')" ] ||
      fail "the result differs from the glyph elsewhere than the stroke: $changed"
    ;;
  *) fail "unknown case" ;;
esac
echo "ok ($case_name); screenshot $shot"
