# Shell helpers for running the editor on a virtual X display; sourced by
# scripts/run.sh and the end-to-end tests.

# Starts Xvfb on a free display (the server picks it, so parallel runs never
# share one) and exports DISPLAY. XVFB_PID names the server for stop_xvfb.
# -noreset: a server that resets when its last client leaves refuses the
# next one for a moment. XVFB_SCREEN gives another screen size (WxHxDEPTH).
start_xvfb() {
  local numberfile tries n
  numberfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset 3>"$numberfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  for tries in $(seq 1 100); do
    n=$(cat "$numberfile")
    if [ -n "$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1; then
      rm -f "$numberfile"
      export DISPLAY=":$n"
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$numberfile"
  stop_xvfb
  echo "Xvfb did not start" >&2
  return 1
}

stop_xvfb() {
  stop_wm
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}

# wait_for_window NAME SECONDS PID: prints the id of the first visible window
# whose title contains NAME; fails when PID ends first or time runs out.
wait_for_window() {
  local name=$1 seconds=$2 pid=$3 id tries
  for tries in $(seq 1 $((seconds * 10))); do
    id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n 1) || true
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# screenshot FILE [WINDOW]: the window (default: the whole screen) as a PNG.
screenshot() {
  local window=${2:-root}
  if [ "$window" = root ]; then
    import -window root "$1" 2>/dev/null || xwd -root -silent | convert xwd:- "png:$1"
  else
    import -window "$window" "$1" 2>/dev/null || xwd -id "$window" -silent | convert xwd:- "png:$1"
  fi
}

# press_key WINDOW KEY: gives the window the keyboard focus, then types KEY.
press_key() {
  timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers "$2"
}

# within SECONDS COMMAND...: runs COMMAND every half second until it succeeds;
# fails when SECONDS pass first.
within() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.5
  done
}

# wm_running: a window manager names its check window on the root.
wm_running() {
  timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# start_wm: openbox on the display, once it manages windows. WM_PID names it
# for stop_wm (stop_xvfb stops it too).
start_wm() {
  openbox --sm-disable >/dev/null 2>&1 &
  WM_PID=$!
  within 30 wm_running && return 0
  stop_wm
  echo "openbox did not start managing windows" >&2
  return 1
}

stop_wm() {
  if [ -n "${WM_PID:-}" ]; then
    kill "$WM_PID" 2>/dev/null || true
    wait "$WM_PID" 2>/dev/null || true
    WM_PID=
  fi
}

# drag WINDOW X1 Y1 X2 Y2: a left-button stroke, slow enough for any
# tool to see every step.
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
