#!/usr/bin/env bash
# What a screen reader finds: the real host under Xvfb and openbox in a D-Bus
# session of its own with the accessibility bus, its AT-SPI tree read with
# pyatspi (tests/e2e/a11y_tree.py says what is checked).
#   a11y_e2e.sh CASE HOST SOURCE_DIR
#   tree    every control is named, the tools are radio buttons, the grids
#           and the colour grid list their entries, the pictures say their
#           sizes, the position read-out is the status text
#   events  Down in Grid1 announces the next file as selected and focused
#   keys    the paint editor from the keyboard, its focus mark on the screen
# Runs itself again under dbus-run-session when no session of its own is
# given, so it never talks to the user's session.
set -euo pipefail
case_name=$1 host=$2 source_dir=$3

if [ -z "${PICTAVO_A11Y_SESSION:-}" ]; then
  exec env PICTAVO_A11Y_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi

source "$source_dir/tests/e2e/lib.sh"
source "$source_dir/scripts/xvfb.sh"
WM_PID= BUS_PID= pid=
stop_own() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  [ -z "$BUS_PID" ] || kill "$BUS_PID" 2>/dev/null || true
}
make_work
own_windir
for name in a_first b_second c_third; do
  cp "$source_dir/resources/glyphs/mail.bmp" "$glyphs/$name.bmp"
done
printf '[Pictavo]\nDir=G:\\\n[FavouriteList]\n0=G:\\c_third.bmp\n' >"$windir/DELPHI.INI"
# Qt offers its tree on the accessibility bus only when asked to or when a
# screen reader runs; the bus must be there before the host starts.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || fail "at-spi2-core is not installed"
"$launcher" --launch-immediately >/dev/null 2>&1 &
BUS_PID=$!

start_xvfb
start_wm || fail "openbox did not start managing windows"
timeout 120 "$host" -o "$work/out.bmp" >"$work/host.log" 2>&1 &
pid=$!
window=$(wait_for_window Pictavo 60 "$pid") || {
  cat "$work/host.log" >&2
  fail "the editor window did not appear"
}
timeout 120 /usr/bin/python3 "$source_dir/tests/e2e/a11y_tree.py" "$case_name" "$window" "$work" ||
  fail "the accessibility tree falls short (above)"
press_key "$window" Escape
within 20 host_ended || fail "the host did not end after Escape"
pid=
echo "ok ($case_name)"
