#!/usr/bin/env bash
# End-to-end runs of the real host:
#   host_e2e.sh CASE HOST SOURCE_DIR OUT_DIR [PICTURE_TOOL]
#   usage       bad command lines end with status 2 before any window opens,
#               with a message on stderr; --help and --version answer on
#               stdout with status 0
#   escape      the window opens (a screenshot that is not blank); Escape
#               ends the call with status 1 and writes nothing
#   enter       Enter presses the glyph list's OK: status 0, and -o holds
#               the first glyph of the list
#   enter-over  the same without -o (a file manager's "Open with"): before
#               the opened file would be replaced the host asks, showing
#               both pictures; Enter again keeps it: status 1, its pixels
#               as they were
#   enter-replace  the same, answered "Replace": status 0, the file holds
#               the list's first glyph
#   favourite   the second glyph goes to the favourite list, the first is
#               taken again, and the favourite list's OK (Enter) returns the
#               favourite; the list is kept in DELPHI.INI
#   paint       on the paint editor page, a freehand stroke across the list's
#               first glyph, then the page's OK: the result is that glyph
#               with the stroke (PICTURE_TOOL finds things on the screen)
#   pick        a click on the second glyph shows it in the preview, on the
#               test button and in the painter; a double click on it ends
#               the call with that glyph
#   directory   the directory dialog enters the glyph folder's sub-folder
#               and its OK lists it; the options dialog sets the list to
#               three columns; a glyph of the sub-folder is clicked and
#               Enter returns it; both settings are kept in DELPHI.INI
#   tools       on the paint editor page, a white picture in a black frame
#               is drawn on with every tool (chosen by their keys); the
#               screen shows what the page's OK then returns, and each
#               tool's mark is in it
#   wm-decorations  under a window manager (openbox): the window and the
#               options dialog offer no minimise or maximise (motif hints,
#               allowed actions, a fixed size), the window is 432 wide
#               with its frame
#   wm-keyboard under openbox: each Tab moves a visible focus mark through
#               the favourite list's commands; from the focused glyph grid
#               Shift+Tab twice and Space press "Paint-Editor"; Ctrl + wheel
#               over the painter zooms in and out, the wheel alone does not
# Each run has its own Windows directory and glyph folder. Every step waits
# for what it needs to see (a window, a picture on the screen, the end of the
# host) with a generous bound, so a loaded machine only makes a run slower.
set -euo pipefail
case_name=$1 host=$2 source_dir=$3 out_dir=$4 picture_tool=${5:-}

source "$source_dir/tests/e2e/lib.sh"
source "$source_dir/scripts/xvfb.sh"
make_work
mkdir -p "$out_dir"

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
  "$host" --bogus >"$work/stdout" 2>"$work/stderr" || true
  [ ! -s "$work/stdout" ] && grep -q 'unknown option --bogus' "$work/stderr" ||
    fail "a bad option is not reported on stderr alone"
  for help in --help -h; do
    expect_status 0 "$host" "$help"
    "$host" "$help" 2>"$work/stderr" | grep -q '^usage: pictavo' || fail "$help shows no usage on stdout"
    [ ! -s "$work/stderr" ] || fail "$help wrote to stderr"
  done
  expect_status 0 "$host" --version
  "$host" --version | grep -Eq '^pictavo [0-9]+\.[0-9]+' || fail "--version shows no version"
  exit 0
fi

own_windir
first=strip_zoom.bmp
case $case_name in paint | wm-*) first=heart.bmp ;; esac
cp "$source_dir/resources/glyphs/$first" "$glyphs/a_first.bmp"
cp "$source_dir/resources/glyphs/mail.bmp" "$glyphs/b_second.bmp"
cp "$source_dir/resources/glyphs/button_ok.bmp" "$glyphs/c_third.bmp"
printf '[Pictavo]\nDir=G:\\\n' >"$windir/DELPHI.INI"

incoming=$work/incoming.bmp result=$work/result.bmp
cp "$source_dir/resources/glyphs/star.bmp" "$incoming"
if [ "$case_name" = directory ]; then
  mkdir "$glyphs/sub"
  cp "$source_dir/resources/glyphs/button_help.bmp" "$glyphs/sub/deeper.bmp"
fi
if [ "$case_name" = tools ]; then
  convert -size 48x24 xc:white -fill none -stroke black -draw "rectangle 0,0 47,23" \
    -type TrueColor "BMP3:$glyphs/a_first.bmp"
fi
args=("$incoming" -o "$result")
case $case_name in enter-over | enter-replace) args=("$incoming") ;; esac

same_pixels() {
  compare -metric AE "$1" "$2" null: 2>/dev/null
}

start_xvfb
window_manager=no
case $case_name in
  wm-*)
    window_manager=yes
    start_wm || fail "openbox did not start"
    ;;
esac
timeout 100 "$host" "${args[@]}" >"$work/host.log" 2>&1 &
pid=$!
window=$(wait_for_window Pictavo 60 "$pid") || {
  cat "$work/host.log" >&2
  fail "the editor window did not appear"
}

# find_on_screen PICTURE [MODE [COUNT]]: the places where the window shows
# it, once it shows it in COUNT (default 1) places.
find_on_screen() {
  within 30 seen "$1" "${2:-find}" "${3:-1}" || return 1
  cat "$work/places"
}

# The glyph list shows its first glyph: the window is painted and ready.
find_on_screen "$glyphs/a_first.bmp" find-wider >/dev/null || fail "the glyph list is not painted"
shot=$out_dir/screenshot-$case_name.png
screenshot "$shot"
colours=$(convert "$shot" -format %k info:)
[ "$colours" -gt 1 ] || fail "the screenshot $shot is blank"

# With no window manager the outer width is the window's own; under one, the
# frame's left and right edges count.
outer_width() {
  local width frame=0
  width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
  if [ "$window_manager" = yes ]; then
    frame=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= \([0-9]*\), \([0-9]*\),.*/\1 + \2/p')
    [ -n "$frame" ] || return 1
  fi
  echo $((width + frame))
}
width_held() { [ "$(outer_width)" = 432 ]; }
within 10 width_held || fail "the window is $(outer_width) pixels wide, not 432"

# changed_from PICTURE: the window no longer looks like it; the new look is
# left in $work/now.png.
changed_from() {
  screenshot "$work/now.png" "$window"
  ! same_pixels "$work/now.png" "$1"
}

# still: the window looks as it did at the last look.
still() {
  cp "$work/now.png" "$work/last.png"
  sleep 0.3
  screenshot "$work/now.png" "$window"
  same_pixels "$work/now.png" "$work/last.png"
}

# press_and_see KEY WHAT: a key that changes the window (a page, a zoom
# step); waits for the change and then for the window to stay still.
press_and_see() {
  screenshot "$work/before.png" "$window"
  press_key "$window" "$1"
  within 30 changed_from "$work/before.png" || fail "$2 did not change the window"
  within 10 still || true
}

# finish_with KEY: the key that ends the call, pressed again should the host
# not have seen it.
finish_with() {
  local tries
  for tries in 1 2 3; do
    press_key "$window" "$1"
    within 20 host_ended && return 0
  done
  fail "the host did not end after $1"
}

# window_gone WINDOW: a dialog's window is no longer shown.
window_gone() {
  ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable
}

# button_picture FILE: the normal look of a button picture of the resources,
# where picture_tool can look for it; prints where it is.
button_picture() {
  convert "$source_dir/resources/buttons/$1" -crop 16x16+0+0 +repage "$work/button-$1"
  echo "$work/button-$1"
}

# click_picture PICTURE WHAT [find-wider]: a click on the first place that
# shows it.
click_picture() {
  local x y
  read -r x y < <(find_on_screen "$1" "${3:-find}") || fail "cannot see $2"
  xdotool mousemove --window "$window" $((x + 8)) $((y + 8)) click 1
  sleep 0.5
}

# no_min_max WINDOW WHAT: the window manager is told the window has no
# minimise or maximise (motif hints, flags 1 functions and 2 decorations),
# cannot be resized, and offers no maximising.
no_min_max() {
  local hints flags functions decorations actions min max
  hints=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r flags functions decorations _ <<<"$hints"
  [ -n "$flags" ] || fail "$2 has no motif hints"
  echo "$2: motif hints $hints"
  (( (flags & 1) && !(functions & 0x01) && !(functions & 0x18) )) ||
    fail "$2: the motif functions $functions allow minimise or maximise"
  (( (flags & 2) && !(decorations & 0x01) && !(decorations & 0x60) )) ||
    fail "$2: the motif decorations $decorations show minimise or maximise"
  actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
  echo "$2: $actions"
  ! grep -q MAXIMIZE <<<"$actions" || fail "$2: the window manager offers maximising"
  min=$(xprop -id "$1" WM_NORMAL_HINTS | sed -n 's/.*minimum size: //p')
  max=$(xprop -id "$1" WM_NORMAL_HINTS | sed -n 's/.*maximum size: //p')
  [ -n "$min" ] && [ "$min" = "$max" ] || fail "$2: its size is not fixed ($min to $max)"
}

case $case_name in
  escape) finish_with Escape ;;
  wm-decorations)
    no_min_max "$window" "the editor window"
    click_picture "$(button_picture gear.png)" "the options button"
    box=$(wait_for_window Options 30 "$pid") || fail "the Options dialog did not open"
    no_min_max "$box" "the Options dialog"
    screenshot "$out_dir/screenshot-$case_name-options.png"
    press_key "$box" Return
    within 30 window_gone "$box" || fail "the Options dialog did not close"
    finish_with Escape
    ;;
  wm-keyboard)
    press_and_see alt+f "the favourite list's key"
    # Tab walks the bar's eight commands, the grid and the list: every
    # step moves a mark that can be seen.
    for step in $(seq 1 10); do
      screenshot "$work/before.png" "$window"
      press_key "$window" Tab
      within 10 changed_from "$work/before.png" || fail "Tab $step showed no focus mark moving"
      cp "$work/now.png" "$out_dir/screenshot-$case_name-tab$step.png"
    done
    press_and_see alt+g "the glyph list's key"
    # A click gives the grid the focus; back over "Options" to "Paint-Editor".
    click_picture "$glyphs/a_first.bmp" "the first glyph in the list" find-wider
    press_and_see shift+Tab "Shift+Tab from the grid"
    press_and_see shift+Tab "Shift+Tab from Options"
    press_key "$window" space
    # The painter and its preview both show the glyph at zoom 1.
    read -r left top < <(find_on_screen "$glyphs/a_first.bmp" find 2 | sort -n -k2 | head -n 1) ||
      fail "Space on Paint-Editor did not show the paint editor with the glyph"
    # wheel BUTTON [MODIFIER]: one notch over the painter's picture.
    wheel() {
      xdotool mousemove --window "$window" $((left + 4)) $((top + 4))
      sleep 0.2
      if [ -n "${2:-}" ]; then
        xdotool keydown "$2" click "$1" keyup "$2"
      else
        xdotool click "$1"
      fi
      sleep 0.5
    }
    count_seen() {
      screenshot "$work/page.png" "$window"
      "$picture_tool" find "$work/page.png" "$glyphs/a_first.bmp" | wc -l
    }
    seen_times() { [ "$(count_seen)" -eq "$1" ]; }
    wheel 4 ctrl
    # Zoomed in, only the preview shows the glyph at its natural size.
    within 20 seen_times 1 || fail "Ctrl + wheel up did not zoom in ($(count_seen) places)"
    screenshot "$out_dir/screenshot-$case_name-zoomed.png" "$window"
    wheel 5
    within 5 seen_times 1 || fail "the wheel alone changed the zoom"
    wheel 5 ctrl
    within 20 seen_times 2 || fail "Ctrl + wheel down did not zoom out ($(count_seen) places)"
    finish_with Escape
    ;;
  paint)
    press_and_see alt+p "the paint editor's key"
    # The painter and its preview both show the glyph at zoom 1; a stroke on
    # the preview does nothing, so stroke wherever the glyph is seen.
    places=$(find_on_screen "$glyphs/a_first.bmp" find 2) ||
      fail "the paint editor and its preview do not both show the list's first glyph"
    echo "glyph seen at: $places"
    while read -r x y; do
      drag "$window" $((x + 4)) $((y + 7)) $((x + 8)) $((y + 7))
    done <<<"$places"
    click_picture "$(button_picture check.png)" "the paint editor's OK button"
    ;;
  pick)
    click_picture "$glyphs/b_second.bmp" "the second glyph in the list" find-wider
    find_on_screen "$glyphs/b_second.bmp" find 2 >/dev/null ||
      fail "the preview and the test button do not both show the clicked glyph"
    press_and_see alt+p "the paint editor's key"
    find_on_screen "$glyphs/b_second.bmp" >/dev/null || fail "the painter does not show the clicked glyph"
    press_and_see alt+g "the glyph list's key"
    read -r x y < <(find_on_screen "$glyphs/b_second.bmp" find-wider) || fail "the glyph list is not shown again"
    xdotool mousemove --window "$window" $((x + 8)) $((y + 8)) click --repeat 2 --delay 100 1
    ;;
  directory)
    # dialog TITLE PICTURE WHAT: opens the dialog with the toolbar button
    # that shows PICTURE; prints the dialog's window.
    dialog() {
      click_picture "$(button_picture "$2")" "$3" >/dev/null
      wait_for_window "$1" 30 "$pid" || fail "the $1 dialog did not open"
    }
    box=$(dialog "Change Directory" folder_open.png "the button that changes the directory")
    # The directory box (118,4) lists G:\ and then sub, 16 pixels a line.
    xdotool mousemove --window "$box" 150 28 click --repeat 2 --delay 100 1
    press_key "$box" Return
    within 30 window_gone "$box" || fail "the Change Directory dialog did not close"
    box=$(dialog Options gear.png "the options button")
    # The glyph list's column count has the focus.
    press_key "$box" ctrl+a
    xdotool type 3
    press_key "$box" Return
    within 30 window_gone "$box" || fail "the Options dialog did not close"
    # Now the list of the sub-folder, in three columns.
    click_picture "$glyphs/sub/deeper.bmp" "the sub-folder's glyph" find-wider
    finish_with Return
    ;;
  tools)
    press_and_see alt+p "the paint editor's key"
    # The painter shows the picture above its preview.
    read -r left top < <(find_on_screen "$glyphs/a_first.bmp" find 2 | sort -n -k2 | head -n 1) ||
      fail "the paint editor and its preview do not both show the list's first glyph"
    # at X Y / stroke X1 Y1 X2 Y2: on the picture's pixels, at zoom 1.
    at() {
      xdotool mousemove --window "$window" $((left + $1)) $((top + $2)) click "${3:-1}"
      sleep 0.3
    }
    stroke() { drag "$window" $((left + $1)) $((top + $2)) $((left + $3)) $((top + $4)); }
    tool() {
      press_key "$window" "$1"
      sleep 0.3
    }
    tool l; stroke 3 3 12 3
    tool r; stroke 3 6 12 12
    tool b; at 7 8
    tool o; stroke 15 3 24 10
    tool c; stroke 27 3 36 10
    tool s; at 41 6
    tool e; stroke 5 3 9 3
    # White from the picture becomes the drawing colour.
    tool p; at 20 20
    tool f; stroke 5 9 10 9
    # Lift the filled rectangle and drag it; a zoom step merges it.
    tool m; stroke 2 5 13 13; stroke 7 8 27 18
    press_and_see plus "the zoom-in key"
    press_and_see minus "the zoom-out key"
    screenshot "$work/painted.png" "$window"
    convert "$work/painted.png" -crop "48x24+$left+$top" +repage "$work/shown.png"
    click_picture "$(button_picture check.png)" "the paint editor's OK button"
    ;;
  favourite)
    # The glyph list draws its pictures one pixel wider.
    click_picture "$glyphs/b_second.bmp" "the second glyph in the list" find-wider
    click_picture "$(button_picture star-small_plus.png)" "the button that adds a favourite"
    click_picture "$glyphs/a_first.bmp" "the first glyph in the list" find-wider
    press_and_see alt+f "the favourite list's key"
    finish_with Return
    ;;
  enter-over | enter-replace)
    for tries in 1 2 3; do
      press_key "$window" Return
      question=$(wait_for_window replace 20 "$pid") && break
    done
    [ -n "${question:-}" ] || fail "the host did not ask before replacing the file"
    screenshot "$out_dir/screenshot-$case_name-question.png" "$question"
    answer=Return
    [ "$case_name" = enter-replace ] && answer=alt+r
    press_key "$question" "$answer"
    within 30 host_ended || fail "the host did not end after $answer at the question"
    ;;
  *) finish_with Return ;;
esac
status=0
wait "$pid" || status=$?
cat "$work/host.log"
# Kept beside the screenshot for a look after a failure.
[ ! -e "$result" ] || cp "$result" "$out_dir/result-$case_name.bmp"
case $case_name in
  wm-decorations | wm-keyboard)
    [ "$status" -eq 1 ] || fail "Escape ended with status $status, not 1"
    ;;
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
    [ "$status" -eq 1 ] || fail "Enter twice ended with status $status, not 1"
    cmp -s "$incoming" "$source_dir/resources/glyphs/star.bmp" || fail "the opened file changed"
    ;;
  enter-replace)
    [ "$status" -eq 0 ] || fail "Replace ended with status $status, not 0"
    same_pixels "$incoming" "$glyphs/a_first.bmp" || fail "the opened file was not replaced by the list's first glyph"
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
  directory)
    [ "$status" -eq 0 ] || fail "Enter ended with status $status, not 0"
    same_pixels "$result" "$glyphs/sub/deeper.bmp" || fail "the result is not the sub-folder's glyph"
    grep -q '^Dir=G:\\sub' "$windir/DELPHI.INI" || fail "the new directory was not kept in DELPHI.INI"
    grep -q '^Grid1ColCount=3$' "$windir/DELPHI.INI" || fail "the column count was not kept in DELPHI.INI"
    ;;
  pick)
    [ "$status" -eq 0 ] || fail "the double click ended with status $status, not 0"
    same_pixels "$result" "$glyphs/b_second.bmp" || fail "the result is not the double-clicked glyph"
    ;;
  tools)
    [ "$status" -eq 0 ] || fail "the paint editor's OK ended with status $status, not 0"
    same_pixels "$result" "$work/shown.png" || fail "the result is not what the painter showed"
    pixel() { convert "$result" -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" -crop "1x1+$1+$2" info:; }
    # changed X Y W H: how many pixels of that area differ from the picture.
    "$picture_tool" diff "$result" "$glyphs/a_first.bmp" >"$work/changed.txt" || fail "the result has another size"
    changed() {
      awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" \
        '$1 >= x && $1 < x + w && $2 >= y && $2 < y + h { n++ } END { print n + 0 }' "$work/changed.txt"
    }
    black=0,0,0 white=255,255,255
    while read -r what x y colour; do
      [ "$(pixel "$x" "$y")" = "${!colour}" ] || fail "$what: pixel ($x, $y) is $(pixel "$x" "$y"), not $colour"
    done <<'MARKS'
line 3 3 black
rubber 7 3 white
rectangle 3 9 black
fill 7 7 black
fill-stays-inside 7 13 white
freehand-with-picked-white 7 9 white
rounded-rectangle-inside 19 6 white
circle-inside 31 6 white
moved-fill 27 18 black
moved-freehand 27 19 white
MARKS
    for area in "rounded-rectangle 15 3 10 8" "circle 27 3 10 8" "spray 36 1 11 11"; do
      read -r what x y w h <<<"$area"
      [ "$(changed "$x" "$y" "$w" "$h")" -gt 0 ] || fail "$what: nothing drawn"
    done
    ;;
  *) fail "unknown case" ;;
esac
echo "ok ($case_name); screenshot $shot"
