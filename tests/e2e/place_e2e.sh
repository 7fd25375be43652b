#!/usr/bin/env bash
# The window reopens where it closed: the real host under Xvfb, called again
# and again, each call closed with Escape.
#   place_e2e.sh CASE HOST SOURCE_DIR
#   repeat      under openbox, five calls from a stored place: each opens
#               with its frame's outer corner there, and each leaves the same
#               place in DELPHI.INI
#   negative    a negative place: kept exactly with no window manager; under
#               openbox (which puts dialogs wholly on screen) the place it
#               opened at is stored and the next calls open there again
#   off-screen  a place that puts the whole title bar off the screen: the
#               window opens with its title bar on the screen, and the next
#               calls open where the first one was left
#   scales      under openbox at the fractional scales 1.25 and 1.75
#               (QT_SCALE_FACTOR)
#   scale-1.5   the same at QT_SCALE_FACTOR=1.5 and at a screen factor of 1.5
#               (QT_SCREEN_SCALE_FACTORS), on a screen the scaled window
#               fits on: five calls from a stored place open at the same
#               place, which is the stored one in screen pixels, and each
#               leaves that place stored
# The frame's corner is read from the X server: the top-level window under
# the root that holds the editor's window (openbox's frame, or the window
# itself with no window manager). Every wait is bounded and polls, so a
# loaded machine only makes a run slower.
set -euo pipefail
case_name=$1 host=$2 source_dir=$3

source "$source_dir/tests/e2e/lib.sh"
source "$source_dir/scripts/xvfb.sh"
WM_PID=
make_work
own_windir
cp "$source_dir/resources/glyphs/mail.bmp" "$glyphs/a_first.bmp"
screen_width=1024 screen_height=768 # start_xvfb's screen

store_place() {
  printf '[Pictavo]\nDir=G:\\\nLeft Pos=%s\nTop Pos=%s\n' "$1" "$2" >"$windir/DELPHI.INI"
}

# stored_place: "LEFT TOP" as DELPHI.INI holds them.
stored_place() {
  local left top
  left=$(tr -d '\r' <"$windir/DELPHI.INI" | sed -n 's/^Left Pos=//p')
  top=$(tr -d '\r' <"$windir/DELPHI.INI" | sed -n 's/^Top Pos=//p')
  echo "$left $top"
}

# frame_of WINDOW: the id of the top-level window under the root that holds
# WINDOW.
frame_of() {
  local id=$1 parent steps root
  root=$(timeout 5 xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
  for steps in 1 2 3 4 5 6 7 8; do
    parent=$(timeout 5 xwininfo -tree -id "$id" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p') || return 1
    case "$parent" in
    "$root") echo "$id"; return 0 ;;
    "" | 0x0) return 1 ;;
    esac
    id=$parent
  done
  return 1
}

# frame_geometry WINDOW: "LEFT TOP WIDTH" of the frame that holds WINDOW.
frame_geometry() {
  local frame info
  frame=$(frame_of "$1") || return 1
  info=$(timeout 5 xwininfo -id "$frame") || return 1
  echo "$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")" \
    "$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")" \
    "$(sed -n 's/^ *Width: *//p' <<<"$info")"
}

# settled WINDOW: the window is shown, decorated when a window manager runs,
# and its frame has stayed put for half a second; the frame is left in
# $work/frame.
settled() {
  local before after
  timeout 5 xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 1
  if [ -n "$WM_PID" ]; then
    timeout 5 xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' || return 1
  fi
  before=$(frame_geometry "$1") || return 1
  sleep 0.5
  after=$(frame_geometry "$1") || return 1
  [ "$before" = "$after" ] || return 1
  echo "$after" >"$work/frame"
}

# one_call: runs the host once, waits for its window to settle, and ends it
# with Escape; prints "LEFT TOP WIDTH" of the frame it opened with.
one_call() {
  local window tries
  timeout 100 "$host" -o "$work/out.bmp" >"$work/host.log" 2>&1 &
  pid=$!
  window=$(wait_for_window Pictavo 60 "$pid") || {
    cat "$work/host.log" >&2
    fail "the editor window did not appear"
  }
  within 30 settled "$window" || fail "the editor window did not settle"
  for tries in 1 2 3; do
    press_key "$window" Escape
    within 20 host_ended && break
  done
  host_ended || fail "the host did not end after Escape"
  wait "$pid" || true
  cat "$work/frame"
}

# calls COUNT EXPECTED_LEFT EXPECTED_TOP: COUNT calls, each opening with its
# frame at the place and leaving that place stored.
calls() {
  local count=$1 left=$2 top=$3 call frame
  for call in $(seq 1 "$count"); do
    frame=$(one_call)
    echo "call $call: frame $frame, stored $(stored_place)"
    read -r x y width <<<"$frame"
    [ "$x $y" = "$left $top" ] || fail "call $call opened with its frame at $x,$y, not $left,$top"
    [ "$(stored_place)" = "$left $top" ] || fail "call $call stored $(stored_place), not $left $top"
    [ "$width" = 432 ] || fail "call $call: the frame is $width pixels wide, not 432"
  done
}

# first_call_on_screen: one call; its frame shows the whole title bar on the
# screen and is the place stored. Leaves the place in $place.
first_call_on_screen() {
  local frame x y width
  frame=$(one_call)
  echo "first call: frame $frame, stored $(stored_place)"
  read -r x y width <<<"$frame"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le "$screen_width" ] && [ "$y" -lt "$screen_height" ] ||
    fail "the first call opened with its frame at $x,$y, its title bar not wholly on the screen"
  [ "$(stored_place)" = "$x $y" ] || fail "the first call stored $(stored_place), not where it opened ($x $y)"
  place="$x $y"
}

# scaled_calls COUNT LEFT TOP SCALE: as calls, at a scale: the frame opens at
# the stored logical place times the scale, at the same place on every call,
# and the stored place stays. Screen pixels are compared give or take one:
# at 1.75 a logical pixel is 1.75 of them, and the window system rounds the
# frame's corner either way.
scaled_calls() {
  local count=$1 left=$2 top=$3 scale=$4 call frame first= x y width first_x first_y
  local want_x want_y
  want_x=$(awk -v v="$left" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }')
  want_y=$(awk -v v="$top" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }')
  for call in $(seq 1 "$count"); do
    frame=$(one_call)
    echo "scale $scale, call $call: frame $frame, stored $(stored_place)"
    read -r x y width <<<"$frame"
    [ $((x - want_x)) -ge -1 ] && [ $((x - want_x)) -le 1 ] && [ $((y - want_y)) -ge -1 ] &&
      [ $((y - want_y)) -le 1 ] || fail "scale $scale, call $call opened at $x,$y, not at $want_x,$want_y"
    if [ -n "$first" ]; then
      read -r first_x first_y <<<"$first"
      [ $((x - first_x)) -ge -1 ] && [ $((x - first_x)) -le 1 ] && [ $((y - first_y)) -ge -1 ] &&
        [ $((y - first_y)) -le 1 ] || fail "scale $scale, call $call opened at $x,$y, the first at $first"
    fi
    first="$x $y"
    [ "$(stored_place)" = "$left $top" ] || fail "scale $scale, call $call stored $(stored_place), not $left $top"
  done
}

# At 1.75 the window is taller than 768 screen pixels.
case $case_name in scales | scale-1.5) export XVFB_SCREEN=1920x1200x24 ;; esac
start_xvfb
case "$case_name" in
repeat)
  start_wm || fail "openbox did not start managing windows"
  store_place 99 30
  calls 5 99 30
  ;;
negative)
  store_place -50 -5
  calls 2 -50 -5
  start_wm || fail "openbox did not start managing windows"
  first_call_on_screen
  calls 3 $place
  ;;
off-screen)
  start_wm || fail "openbox did not start managing windows"
  store_place 3000 -2000
  first_call_on_screen
  calls 3 $place
  ;;
scales)
  start_wm || fail "openbox did not start managing windows"
  for scale in 1.25 1.75; do
    store_place 99 30
    QT_SCALE_FACTOR=$scale scaled_calls 5 99 30 "$scale"
  done
  ;;
scale-1.5)
  start_wm || fail "openbox did not start managing windows"
  store_place 99 30
  QT_SCALE_FACTOR=1.5 scaled_calls 5 99 30 1.5
  store_place 99 30
  QT_SCREEN_SCALE_FACTORS=1.5 scaled_calls 5 99 30 1.5
  ;;
*)
  fail "no such case"
  ;;
esac
