#!/usr/bin/env bash
# The editor as a guest in someone else's process (guest_host.c, a C host,
# and the pictavo command):
#   guest_e2e.sh CASE GUEST_HOST HOST SOURCE_DIR
#   no-display  for each environment of the table below no display can be
#               reached: the command ends with status 2 and the library's
#               one line, with and without a glyph, and writes nothing; the
#               C host gets 0, keeps its handle and goes on; nothing aborts.
#               Offscreen needs no display: there the editor opens (the
#               command is still running when it is stopped)
#   worker      a first call from a worker thread is refused with one line
#               and the handle stays the host's, though a display is there
#   x11-group   under Xvfb with openbox, and a Wayland compositor (headless
#               weston) that the session names: the C host, an X11 program
#               with two windows of one group, gets the editor on X11; its
#               worker-thread call is refused, its main-thread call opens the
#               editor transient for the group (WM_TRANSIENT_FOR the root,
#               the group's leader in WM_HINTS) and modal; clicking either
#               host window leaves the editor above both in the stacking
#               order; Escape ends the call
#   wayland-place  a Qt host on Wayland (headless weston; GUEST_HOST is
#               wayland_host.cpp): the editor is transient for the host's
#               window, and Left Pos and Top Pos stay in DELPHI.INI exactly
#               as they were, while the call's other settings are saved
set -euo pipefail
case_name=$1 guest_host=$2 host=$3 source_dir=$4

source "$source_dir/tests/e2e/lib.sh"
source "$source_dir/scripts/xvfb.sh"
make_work
WESTON_PID=
# start_weston: a headless Wayland compositor on $XDG_RUNTIME_DIR/wayland-guest.
start_weston() {
  weston --backend=headless-backend.so --socket=wayland-guest --idle-time=0 >"$work/weston.log" 2>&1 &
  WESTON_PID=$!
  within 30 test -S "$XDG_RUNTIME_DIR/wayland-guest" || fail "weston did not start: $(cat "$work/weston.log")"
}
stop_own() {
  if [ -n "$WESTON_PID" ]; then
    kill "$WESTON_PID" 2>/dev/null || true
    wait "$WESTON_PID" 2>/dev/null || true
  fi
}

own_windir
cp "$source_dir/resources/glyphs/mail.bmp" "$glyphs/a_first.bmp"
cp "$source_dir/resources/glyphs/star.bmp" "$work/incoming.bmp"
printf '[Pictavo]\nDir=G:\\\n' >"$windir/DELPHI.INI"
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM XDG_SESSION_TYPE

# run WANT_STATUS COMMAND...: runs COMMAND with its output in out.log and
# err.log; fails on another status (naming an abort).
run() {
  local want=$1 got=0
  shift
  timeout 60 "$@" >"$work/out.log" 2>"$work/err.log" || got=$?
  [ "$got" -ne 134 ] || fail "$* aborted (status 134): $(cat "$work/err.log")"
  [ "$got" -eq "$want" ] || fail "$* ended with status $got, not $want: $(cat "$work/err.log")"
}

# one_line PATTERN: err.log is exactly one line, and it matches PATTERN.
one_line() {
  [ "$(wc -l <"$work/err.log")" -eq 1 ] && grep -Eq "$1" "$work/err.log" ||
    fail "stderr is not one line like '$1': $(cat "$work/err.log")"
}

no_display_line='^pictavo: the editor is not opened: no display can be reached \(.+\)$'

case $case_name in
  no-display)
    # Display numbers and socket names that nothing serves.
    environments=(
      ""
      "QT_QPA_PLATFORM=xcb"
      "DISPLAY=:37251"
      "DISPLAY=:37251 QT_QPA_PLATFORM=xcb"
      "QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=no-such-wayland"
      "XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=no-such-wayland"
      "QT_QPA_PLATFORM=wayland;xcb DISPLAY=:37251 WAYLAND_DISPLAY=no-such-wayland"
      "QT_QPA_PLATFORM=no-such-platform"
    )
    for assignments in "${environments[@]}"; do
      read -ra vars <<<"$assignments"
      echo "environment: ${assignments:-nothing set}"
      run 2 env "${vars[@]}" "$host" "$work/incoming.bmp" -o "$work/result.bmp"
      one_line "$no_display_line"
      [ ! -s "$work/out.log" ] || fail "the refused command said more: $(cat "$work/out.log")"
      run 2 env "${vars[@]}" "$host" -o "$work/result.bmp"
      one_line "$no_display_line"
      [ ! -e "$work/result.bmp" ] || fail "a refused call wrote a result"
      cmp -s "$work/incoming.bmp" "$source_dir/resources/glyphs/star.bmp" || fail "the glyph file changed"
      run 0 env "${vars[@]}" "$guest_host" once
      one_line "$no_display_line"
      [ "$(cat "$work/out.log")" = $'result 0 kept 1\nhost goes on' ] ||
        fail "the C host saw: $(cat "$work/out.log")"
    done
    run 124 env QT_QPA_PLATFORM=offscreen timeout 3 "$host" -o "$work/result.bmp"
    ! grep -q 'not opened' "$work/err.log" || fail "offscreen was refused: $(cat "$work/err.log")"
    ;;

  worker)
    run 0 env QT_QPA_PLATFORM=offscreen "$guest_host" worker
    one_line "^pictavo: the editor is not opened: called from another thread than the process's main thread$"
    [ "$(cat "$work/out.log")" = $'result 0 kept 1\nhost goes on' ] || fail "the C host saw: $(cat "$work/out.log")"
    ;;

  x11-group)
    start_xvfb
    start_wm
    start_weston
    export XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-guest

    "$guest_host" x11-group >"$work/out.log" 2>"$work/err.log" &
    guest=$!
    got_line() { grep -q "$1" "$work/out.log"; }
    within 30 got_line '^windows ' || fail "the host made no windows: $(cat "$work/err.log")"
    read -r _ leader one two < <(grep '^windows ' "$work/out.log")
    within 30 got_line '^result ' || fail "the worker's call did not return"
    [ "$(grep '^result ' "$work/out.log" | head -n 1)" = "result 0 kept 1" ] || fail "the worker's call was not refused"
    grep -q "^pictavo: the editor is not opened: called from another thread than the process's main thread$" \
      "$work/err.log" || fail "the worker's refusal says nothing: $(cat "$work/err.log")"

    editor=$(wait_for_window "Pictavo" 60 "$guest") || fail "the editor did not open on X11: $(cat "$work/err.log")"
    editor=$(printf '0x%x' "$editor")
    root=$(timeout 5 xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
    timeout 5 xprop -id "$editor" WM_TRANSIENT_FOR | grep -q "window id # $root\$" ||
      fail "the editor is not transient for the group: $(xprop -id "$editor" WM_TRANSIENT_FOR)"
    timeout 5 xprop -id "$editor" WM_HINTS | grep -q "group leader: $leader\$" ||
      fail "the editor is not in the host's group $leader: $(xprop -id "$editor" WM_HINTS)"
    timeout 5 xprop -id "$editor" _NET_WM_STATE | grep -q '_NET_WM_STATE_MODAL' ||
      fail "the editor is not modal: $(xprop -id "$editor" _NET_WM_STATE)"

    # above WINDOW: the editor stands above WINDOW in the stacking order
    # (bottom to top).
    above() {
      local stacking
      stacking=$(timeout 5 xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
      awk -v below="$1" -v top="$editor" '{
        for (i = 1; i <= NF; i++) { if ($i == below) b = i; if ($i == top) t = i }
        exit !(b && t && t > b) }' <<<"$stacking"
    }
    # A click on a corner of each host window that nothing covers, then
    # the window manager asked to raise it and to make it active.
    for clicked in "$two 580 20" "$one 20 20" "$two 580 20"; do
      read -r host_window x y <<<"$clicked"
      xdotool mousemove --window "$host_window" "$x" "$y" click 1
      sleep 0.5
      timeout 5 xdotool windowraise "$host_window" || true
      timeout 5 xdotool windowactivate "$host_window" 2>/dev/null || true
      sleep 1
      above "$one" && above "$two" || fail "a host window went above the editor after $host_window was clicked:" \
        "$(xprop -root _NET_CLIENT_LIST_STACKING)"
    done

    press_key "$editor" Escape
    for _ in $(seq 1 300); do
      kill -0 "$guest" 2>/dev/null || break
      sleep 0.1
    done
    status=0
    wait "$guest" || status=$?
    [ "$status" -eq 0 ] || fail "the host ended with status $status: $(cat "$work/err.log")"
    [ "$(tail -n 2 "$work/out.log")" = $'result 0 kept 0\nhost goes on' ] ||
      fail "the main thread's call did not run and end with Cancel: $(cat "$work/out.log")"
    ;;
  wayland-place)
    start_weston
    printf '[Pictavo]\nDir=G:\\\nLeft Pos=0x7b\nTop Pos=-45\nZoom1=3\n' >"$windir/DELPHI.INI"
    run 0 env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-guest "$guest_host"
    [ "$(cat "$work/out.log")" = "platform wayland transient 1 result 0" ] ||
      fail "the call on Wayland: $(cat "$work/out.log") $(cat "$work/err.log")"
    ini=$(tr -d '\r' <"$windir/DELPHI.INI")
    grep -qx 'Left Pos=0x7b' <<<"$ini" && grep -qx 'Top Pos=-45' <<<"$ini" ||
      fail "the place was not kept as it was: $ini"
    grep -qx 'Zoom1=3' <<<"$ini" && grep -q '^Info=' <<<"$ini" || fail "the call saved no settings: $ini"
    ;;
  *) fail "unknown case" ;;
esac
echo "ok ($case_name)"
