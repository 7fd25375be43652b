#!/usr/bin/env bash
# The design-time package in the real Lazarus IDE (GTK 2), under Xvfb with
# openbox, driven with xdotool through the Object Inspector:
#   ide_e2e.sh CASE SOURCE_DIR BUILD_DIR OUT_DIR
#   build     installs the package's sources (cmake --install, component
#             lazarus), makes them read-only and rebuilds the IDE with them
#             as the README says (lazbuild --add-package ... --build-ide=), as
#             an unprivileged user with a configuration folder of its own;
#             reused while the installed sources and the tools are unchanged
#   glyph     a two-state glyph (32 x 16) taken with OK from a speed button's
#             Glyph "...": the saved form has NumGlyphs = 2 and the glyph
#   delete    Delete on the button in the designer while the editor is open:
#             the designer takes no keys then, so the button stays and gets
#             the glyph; no access violation, the IDE lives on
#   close     closing the IDE while the editor is open is refused; after OK
#             the glyph is set
#   stacking  the Source Editor clicked while the editor is open stays below
#             the editor (the editor is modal for all of the IDE's windows)
#   nolib     without the libraries: the error, then the stock picture editor
set -euo pipefail
case_name=$1 source_dir=$2 build_dir=$3 out_dir=$4

fail() {
  echo "FAIL ($case_name): $*" >&2
  [ -n "${DISPLAY:-}" ] && [ -n "${out_dir:-}" ] && screenshot "$out_dir/screenshot-ide-$case_name.png" 2>/dev/null || true
  exit 1
}

ide_dir=$out_dir/ide
lazarus_dir=/usr/lib/lazarus/default
source "$source_dir/scripts/xvfb.sh"

# Lazarus writes a package's units beside its sources or, where it may not,
# below the configuration folder, and builds the IDE into /usr/lib/lazarus
# when it may. As root it may write anywhere, so the IDE is built and run as
# nobody, in a folder nobody can reach.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
give() { [ "$(id -u)" -ne 0 ] || chown -R nobody:nogroup "$@"; }
run_as_user() { "${as_user[@]}" env "$@"; }

if [ "$case_name" = build ]; then
  command -v lazbuild >/dev/null || fail "lazbuild is missing (bash scripts/setup.sh --tests)"
  [ -d "$lazarus_dir/ide" ] || fail "the IDE's sources are missing (lazarus-src)"
  mkdir -p "$ide_dir"
  stage=$ide_dir
  if [ "$(id -u)" -eq 0 ] && ! setpriv --reuid=nobody --regid=nogroup --clear-groups test -x "$ide_dir"; then
    # A build tree that nobody cannot reach (in a home folder only its owner
    # may enter, say): the IDE lives in a folder of its own, named after the
    # build tree.
    stage=${TMPDIR:-/tmp}/pictavo-ide-$(printf '%s' "$ide_dir" | sha1sum | cut -c1-12)
    mkdir -p "$stage"
    chmod 755 "$stage"
    ln -sfn "$stage" "$ide_dir/stage"
  else
    rm -f "$ide_dir/stage"
  fi
  prefix=$stage/prefix
  rm -rf "$prefix.new"
  cmake --install "$build_dir" --prefix "$prefix.new" --component lazarus >"$ide_dir/install.log" 2>&1 ||
    fail "cmake --install --component lazarus failed: $(cat "$ide_dir/install.log")"
  package=share/pictavo/lazarus/design/pictavo_design.lpk
  [ -f "$prefix.new/$package" ] || fail "the installed tree has no $package"
  stamp=$( (cd "$prefix.new" && find . -type f -print0 | sort -z | xargs -0 sha1sum
    lazbuild --version; fpc -iV) | sha1sum | cut -d' ' -f1)
  if [ "$(cat "$stage/stamp" 2>/dev/null)" = "$stamp" ] && [ -x "$stage/config/bin/lazarus" ]; then
    rm -rf "$prefix.new"
    echo "ok ($case_name): the IDE built with these sources is reused"
    exit 0
  fi
  rm -f "$stage/stamp"
  [ ! -d "$prefix" ] || chmod -R u+w "$prefix"
  rm -rf "$prefix" "$stage/config" "$stage/home"
  mv "$prefix.new" "$prefix"
  # Installed sources are read-only, as below /usr.
  chmod -R a-w "$prefix"
  mkdir -p "$stage/config" "$stage/home"
  give "$stage/config" "$stage/home"
  # The README's command, with a configuration folder of its own.
  (cd "$stage/home" && timeout 1500 nice "${as_user[@]}" env HOME="$stage/home" \
    lazbuild --pcp="$stage/config" --lazarusdir="$lazarus_dir" --ws=gtk2 \
    --add-package "$prefix/$package" --build-ide=) >"$ide_dir/build-ide.log" 2>&1 || {
    grep -E '(Error|Fatal):' "$ide_dir/build-ide.log" | grep -v 'unable to create package output directory' >&2 ||
      tail -20 "$ide_dir/build-ide.log" >&2
    fail "lazbuild --add-package --build-ide= failed"
  }
  [ -x "$stage/config/bin/lazarus" ] || fail "no IDE was built into the configuration folder"
  find "$stage/config/lib" -name pictavoglyphedit.ppu | grep -q . ||
    fail "the package's units are not below the configuration folder"
  [ -z "$(find "$prefix" -newer "$ide_dir/install.log" -print -quit)" ] || fail "the build wrote into the installed sources"
  # lazbuild left the configuration with the version of /etc/lazarus; the
  # IDE would offer to convert it at its first start and then delete itself.
  # A user's first IDE start writes the IDE's own version; so does this.
  sed -i "s/Lazarus=\"[^\"]*\"/Lazarus=\"$(lazbuild --version)\"/" "$stage/config/environmentoptions.xml"
  echo "$stamp" >"$stage/stamp"
  echo "ok ($case_name)"
  exit 0
fi

stage=$ide_dir
[ -e "$ide_dir/stage" ] && stage=$(readlink -f "$ide_dir/stage")
ide=$stage/config/bin/lazarus
[ -x "$ide" ] || fail "the IDE is not built (ide_build)"

work=$(mktemp -d)
chmod 755 "$work"
cleanup() {
  [ -z "${ide_pid:-}" ] || kill "$ide_pid" 2>/dev/null || true
  stop_xvfb
  cp "$work/ide.log" "$out_dir/ide-$case_name.log" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$out_dir"

# A configuration of this run's own, seeded from the build's: the IDE writes
# into it as it runs.
pcp=$work/config
mkdir -p "$pcp"
cp "$stage"/config/*.xml "$stage"/config/*.inc "$pcp/"
home=$work/home glyphs=$work/glyphs windir=$work/windir project=$work/project
mkdir -p "$home/.config" "$glyphs" "$windir"
mkdir -m 700 "$work/runtime"
cp -r "$source_dir/tests/e2e/ide_project" "$project"
cp "$source_dir/resources/glyphs/button_ok.bmp" "$glyphs/two_state.bmp"
printf '[Drives]\nC=%s\nG=%s\n' "$glyphs" "$glyphs" >"$windir/PICTAVO.INI"
# The glyph list opens on the glyph folder; its OK takes the first file.
printf '[Pictavo]\nDir=G:\\\nPage=0\n' >"$windir/DELPHI.INI"
give "$work"
# The package manager's configuration, as the IDE's first start would offer
# to write it; without it the IDE opens its set-up dialog.
run_as_user HOME="$home" fpcmkcfg -3 -p -d LocalRepository="$home/.fppkg/" \
  -d CompilerConfigDir="$home/.fppkg/config/" -d GlobalPrefix=/usr \
  -d GlobalPath="/usr/lib/$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)/fpc/{CompilerVersion}/" \
  -d UserPathSuffix='lib/fpc/{CompilerVersion}' -o "$home/.config/fppkg.cfg" >/dev/null
run_as_user HOME="$home" fpcmkcfg -4 -p -d fpcbin="$(command -v fpc)" -o "$home/.fppkg/config/default" >/dev/null

libraries=$build_dir/platform:$build_dir/editor
if [ "$case_name" = nolib ]; then
  libraries=$work/nowhere
elif [ "$(id -u)" -eq 0 ] && ! "${as_user[@]}" test -r "$build_dir/editor/libpictavo.so.1"; then
  # A build tree the IDE's user cannot read: the two libraries beside it.
  mkdir "$work/lib"
  cp -L "$build_dir/platform/libpictavo-gdi.so.1" "$build_dir/editor/libpictavo.so.1" "$work/lib/"
  libraries=$work/lib
fi

start_xvfb
start_wm || fail "openbox did not start"
# A new instance even when another IDE of the same user runs (a test in
# another build tree): else this one hands its project over and ends. The
# IDE is started as a user starts it, without the suite's Qt platform: the
# editor follows the IDE's windowing system.
(cd "$project" && exec "${as_user[@]}" env -u QT_QPA_PLATFORM HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  XDG_RUNTIME_DIR="$work/runtime" PICTAVO_WINDIR="$windir" LD_LIBRARY_PATH="$libraries" \
  "$ide" --pcp="$pcp" --force-new-instance "$project/glyphform.lpi") >"$work/ide.log" 2>&1 &
ide_pid=$!

window() { wait_for_window "$1" "${2:-90}" "$ide_pid"; }
ide_alive() { kill -0 "$ide_pid" 2>/dev/null; }
designer=$(window ButtonForm) || fail "the IDE did not open the project's form: $(tail -5 "$work/ide.log" | cut -c1-300)"
source_editor=$(window 'Source Editor') || fail "the IDE shows no Source Editor"
sleep 2

# The button is at 16,16 on the form, 64 x 48: select it, then open its
# Glyph's "..." from the Object Inspector by keyboard: F11 shows the
# inspector, Alt+P is its property filter, Tab goes to the grid's first row
# (Action), one row down is Glyph, Ctrl+Enter is its "...".
# Keys go to the window that has the focus when they are typed, so each
# step waits for it.
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
activate() {
  timeout 5 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  within 20 active "$1"
}
activate "$designer" || fail "the designer did not get the focus"
xdotool mousemove --window "$designer" 40 40 click 1
sleep 1
xdotool key F11
inspector=$(window 'Object Inspector' 30) || fail "F11 did not show the Object Inspector"
activate "$inspector" || fail "the Object Inspector did not get the focus"
sleep 1
xdotool key alt+p
sleep 0.5
xdotool type --delay 50 Glyph
sleep 1
xdotool key Tab
sleep 0.5
xdotool key Down
sleep 0.5
xdotool key ctrl+Return

# Windows above one another, bottom first.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, /\n/g' | while read -r id; do echo $((id)); done; }
above() {
  local order
  order=$(stacking)
  [ "$(echo "$order" | grep -nx "$1" | cut -d: -f1)" -gt "$(echo "$order" | grep -nx "$2" | cut -d: -f1)" ]
}
no_error_in_ide() {
  ! grep -qiE 'access violation|EAccessViolation' "$work/ide.log" &&
    [ -z "$(xdotool search --onlyvisible --name '^(Error|Access violation)' 2>/dev/null)" ]
}
save_form() {
  activate "$designer" || fail "the designer did not get the focus to save"
  sleep 0.5
  xdotool key ctrl+s
}
saved() { grep -q "$1" "$project/buttonunit.lfm"; }
take_with_ok() {
  local tries
  for tries in 1 2 3; do
    timeout 5 xdotool windowactivate --sync "$editor" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers Return
    within 10 editor_closed && return 0
  done
  fail "the editor did not close after Enter"
}
editor_closed() { [ -z "$(xdotool search --onlyvisible --name 'Pictavo 16 Bit' 2>/dev/null)" ]; }

if [ "$case_name" = nolib ]; then
  message=$(window 'PICTAVO glyph editor' 30) || fail "no error was shown without the libraries"
  screenshot "$out_dir/screenshot-ide-nolib-error.png"
  timeout 5 xdotool windowactivate --sync "$message" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers Return
  stock=$(window 'Load Image Dialog' 30) || fail "the stock picture editor did not open after the error"
  screenshot "$out_dir/screenshot-ide-nolib-stock.png"
  timeout 5 xdotool windowactivate --sync "$stock" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers Escape
  sleep 1
  ide_alive || fail "the IDE ended"
  echo "ok ($case_name)"
  exit 0
fi

editor=$(window 'Pictavo 16 Bit' 60) || fail "Glyph's \"...\" did not open the editor: $(tail -5 "$work/ide.log")"
sleep 2

case $case_name in
  glyph)
    take_with_ok
    # The glyph is transparent in its bottom-left colour (olive here): the
    # button shows its face there. It sits at 17,17 on the form, 67 x 50
    # at the display's 100 dpi.
    sleep 1
    import -window "$designer" -crop 67x50+17+17 +repage "$work/button.png" 2>/dev/null ||
      fail "cannot take a picture of the designer"
    cp "$work/button.png" "$out_dir/ide-button.png"
    [ "$(convert "$work/button.png" -format %k info:)" -gt 3 ] || fail "the button shows no glyph"
    ! convert "$work/button.png" txt:- | grep -qi '#808000' ||
      fail "the button shows the glyph's transparent colour"
    ;;
  delete)
    # A click on the button and Delete sent to the designer's window itself
    # (the window manager keeps the focus on the editor): the designer would
    # remove the button if it took input during the call.
    xdotool mousemove --window "$designer" 40 40 click 1
    sleep 0.5
    xdotool key --window "$designer" Delete
    sleep 2
    take_with_ok
    sleep 2
    ide_alive || fail "the IDE ended after OK"
    [ -z "$(xdotool search --onlyvisible --name 'PICTAVO glyph editor' 2>/dev/null)" ] ||
      fail "the designer took input during the call: the button went, the glyph was not set"
    no_error_in_ide || fail "the IDE reported an error after OK: $(grep -i violation "$work/ide.log" | head -3)"
    ;;
  close)
    # A click on the close button in the main window's title bar, at its
    # right end; the window manager asks the IDE to close. (Keys would go to
    # the editor, which keeps the focus.)
    main=$(xdotool search --onlyvisible --name '^Lazarus IDE' | head -n 1)
    IFS=', ' read -r _ frame_right frame_top _ < <(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //')
    eval "$(xwininfo -id "$main" | awk '/Absolute upper-left X/ {print "ax=" $4} /Absolute upper-left Y/ {print "ay=" $4} /Width:/ {print "aw=" $2}')"
    xdotool mousemove $((ax + aw + frame_right - 10)) $((ay - frame_top / 2)) click 1
    sleep 3
    ide_alive || fail "the IDE closed while the editor was open"
    [ -n "$(xdotool search --onlyvisible --name 'Source Editor' 2>/dev/null)" ] ||
      fail "the IDE's windows went away while the editor was open"
    editor_closed && fail "the editor went away with the IDE's close"
    take_with_ok
    ;;
  stacking)
    # Needs the editor library tied to the host's window group (modal for
    # the whole application): a click on another IDE window leaves the
    # editor on top.
    eval "$(xdotool getwindowgeometry --shell "$source_editor" | grep -E '^(WIDTH|HEIGHT)=')"
    xdotool mousemove --window "$source_editor" $((WIDTH - 60)) $((HEIGHT - 60)) click 1
    sleep 2
    above "$editor" "$source_editor" ||
      fail "the Source Editor went above the editor after a click (stacking: $(stacking | tr '\n' ' '))"
    take_with_ok
    ;;
  *) fail "unknown case" ;;
esac

sleep 1
ide_alive || fail "the IDE ended"
save_form
case $case_name in
  glyph | close | stacking)
    within 20 saved 'NumGlyphs = 2' || fail "the saved form has no NumGlyphs = 2: $(cat "$project/buttonunit.lfm")"
    saved 'Glyph.Data' || fail "the saved form has no glyph"
    ;;
  delete)
    # The IDE's forms take no input during the call: the button is still
    # there and has the new glyph.
    within 20 saved 'LCLVersion' || fail "the form was not saved"
    saved GlyphButton || fail "the designer deleted the button during the call"
    saved 'NumGlyphs = 2' || fail "the button did not get the glyph"
    ;;
esac
no_error_in_ide || fail "the IDE reported an error: $(grep -i violation "$work/ide.log" | head -3)"
echo "ok ($case_name)"
