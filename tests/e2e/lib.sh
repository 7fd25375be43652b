# shellcheck shell=bash
# Shell helpers the end-to-end scripts share; sourced after they set
# case_name (and, for the windowed ones, source_dir).

fail() {
  echo "FAIL ($case_name): $*" >&2
  exit 1
}

# make_work: a scratch folder in $work, removed on exit together with the
# display, window manager and compositor a run may start.
make_work() {
  work=$(mktemp -d)
  trap cleanup EXIT
}

# A script stops what it started itself in stop_own, when it has one.
cleanup() {
  if declare -F stop_own >/dev/null; then
    stop_own
  fi
  if declare -F stop_xvfb >/dev/null; then
    stop_xvfb
  fi
  rm -rf "$work"
}

# own_windir: a Windows directory and glyph folder of the run's own
# ($windir, $glyphs; drives C: and G: both the glyph folder), and an
# environment that keeps the user's settings and display runtime untouched.
own_windir() {
  glyphs=$work/glyphs windir=$work/windir
  mkdir -p "$glyphs" "$windir"
  printf '[Drives]\nC=%s\nG=%s\n' "$glyphs" "$glyphs" >"$windir/PICTAVO.INI"
  export PICTAVO_WINDIR=$windir HOME=$work XDG_CONFIG_HOME=$work/config
  export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}

host_ended() {
  ! kill -0 "$pid" 2>/dev/null
}

# seen PICTURE MODE COUNT: $window shows the picture in at least COUNT
# places (as picture_tool MODE finds them); they are left in $work/places.
seen() {
  screenshot "$work/page.png" "$window" || return 1
  "$picture_tool" "$2" "$work/page.png" "$1" >"$work/places"
  [ "$(wc -l <"$work/places")" -ge "$3" ]
}
