#!/usr/bin/env bash
# The Pascal bindings in an LCL host (hosts/pascal), built with lazbuild for
# GTK 2 and driven under Xvfb with openbox:
#   lcl_e2e.sh CASE SOURCE_DIR BUILD_DIR OUT_DIR [PICTURE_TOOL]
#   build    copies hosts/pascal into the build tree and builds the example
#            host and the IDE's design-time package there, with a Lazarus
#            configuration of their own (never the system's or the user's)
#   paint    the speed button's glyph opens the editor, centred over the host
#            and transient for its window group, while the host keeps
#            painting; a stroke in
#            the paint editor and its OK: the button's glyph is the returned
#            picture pixel for pixel, the glyph with the stroke; the host ends
#            cleanly with no handle left
#   escape   Esc in the editor: no new glyph, the button's glyph unchanged;
#            and without its libraries the host ends with a clear error
set -euo pipefail
case_name=$1 source_dir=$2 build_dir=$3 out_dir=$4 picture_tool=${5:-}

source "$source_dir/tests/e2e/lib.sh"

pascal=$out_dir/pascal
lazarus_dir=/usr/lib/lazarus/default

if [ "$case_name" = build ]; then
  command -v lazbuild >/dev/null || fail "lazbuild is missing (bash scripts/setup.sh --tests)"
  rm -rf "$pascal"
  # Lazarus puts a package's units beside its sources, or, where it may not
  # write, below the configuration folder. As root it may write anywhere, so
  # it builds as an unprivileged user, in a folder that user can reach: the
  # system's Lazarus stays untouched.
  stage=$pascal as_builder=()
  if [ "$(id -u)" -eq 0 ]; then
    stage=$(mktemp -d)
    trap 'rm -rf "$stage"' EXIT
    chmod 755 "$stage"
    as_builder=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$stage")
  fi
  mkdir -p "$stage"
  cp -r "$source_dir/hosts/pascal" "$stage/src"
  [ "$stage" = "$pascal" ] || chown -R nobody:nogroup "$stage"
  build() {
    (cd "$(dirname "$1")" && timeout 900 "${as_builder[@]}" lazbuild -B --pcp="$stage/config" \
      --lazarusdir="$lazarus_dir" --ws=gtk2 "$(basename "$1")") >"$stage/$(basename "$1").log" 2>&1 || {
      grep -E 'Error|Fatal' "$stage/$(basename "$1").log" >&2 || tail -20 "$stage/$(basename "$1").log" >&2
      fail "lazbuild $(basename "$1") failed"
    }
  }
  build "$stage/src/example/glyphhost.lpi"
  [ -x "$stage/src/example/glyphhost" ] || fail "the example host was not built"
  build "$stage/src/design/pictavo_design.lpk"
  find "$stage/src/design" -name pictavoglyphedit.ppu | grep -q . || fail "the design-time package was not compiled"
  if [ "$stage" != "$pascal" ]; then
    mkdir -p "$pascal"
    cp -r "$stage/src" "$stage"/*.log "$pascal/"
  fi
  echo "ok ($case_name)"
  exit 0
fi

host=$pascal/src/example/glyphhost
[ -x "$host" ] || fail "the example host is not built"
source "$source_dir/scripts/xvfb.sh"
make_work
mkdir -p "$out_dir"
own_windir
cp "$source_dir/resources/glyphs/mail.bmp" "$glyphs/a_first.bmp"
glyph=$work/glyph.bmp
cp "$source_dir/resources/glyphs/heart.bmp" "$glyph"
# The paint editor opens on the incoming glyph; no place is stored yet.
printf '[Pictavo]\nDir=G:\\\nPage=2\n' >"$windir/DELPHI.INI"
export LD_LIBRARY_PATH=$build_dir/platform:$build_dir/editor${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}

start_xvfb
start_wm || fail "openbox did not start"

if [ "$case_name" = escape ]; then
  # Libraries that are not where they are looked for: a clear error, no window.
  status=0
  timeout 60 "$host" --libdir "$work/nowhere" >"$work/missing.log" 2>&1 || status=$?
  [ "$status" -eq 2 ] && grep -q "cannot load the PICTAVO library $work/nowhere/libpictavo-gdi.so.1" "$work/missing.log" ||
    fail "missing libraries gave status $status and: $(cat "$work/missing.log")"
fi

dump=$work/dump.bmp
timeout 120 "$host" --glyph "$glyph" --dump "$dump" --quit-after-edit >"$work/host.log" 2>&1 &
pid=$!
host_window=$(wait_for_window 'PICTAVO glyph host' 60 "$pid") || {
  cat "$work/host.log" >&2
  fail "the host's window did not appear"
}
sleep 1
# The speed button is at 16,16 in the host's window, 64 pixels square.
xdotool mousemove --window "$host_window" 48 48 click 1
editor=$(wait_for_window 'Pictavo 16 Bit' 60 "$pid") || {
  cat "$work/host.log" >&2
  fail "the editor did not open from the speed button"
}

# Kept above every window of its host by the window manager: transient for
# the group (WM_TRANSIENT_FOR the root) that GTK puts the host's window in.
root=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
transient=$(xprop -id "$editor" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
[ -n "$transient" ] && [ $((transient)) -eq $((root)) ] ||
  fail "the editor is transient for '$transient', not for the host's group (the root $root)"
group() { xprop -id "$1" WM_HINTS | sed -n 's/.*group leader: //p'; }
host_group=$(group "$host_window")
[ -n "$host_group" ] && [ "$(group "$editor")" = "$host_group" ] ||
  fail "the editor is not in the host's window group '$host_group': $(xprop -id "$editor" WM_HINTS)"

# Centred over its host on first use (the frame may shift it a little).
geometry() { xdotool getwindowgeometry --shell "$1"; }
centre() {
  local X Y WIDTH HEIGHT
  eval "$(geometry "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  echo $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
}
read -r hx hy < <(centre "$host_window")
read -r ex ey < <(centre "$editor")
dx=$((ex - hx)) dy=$((ey - hy))
[ "${dx#-}" -le 40 ] && [ "${dy#-}" -le 40 ] ||
  fail "the editor's centre $ex,$ey is not over the host's $hx,$hy"

# The host keeps painting: its tick box (16,600 in the host, below the
# editor) changes while the editor is open.
eval "$(geometry "$host_window" | grep -E '^(X|Y)=')"
ticks() { import -window root -crop "240x48+$((X + 16))+$((Y + 600))" +repage "$1" 2>/dev/null; }
ticks "$work/ticks1.png"
host_painted() {
  ticks "$work/ticks2.png"
  ! compare -metric AE "$work/ticks1.png" "$work/ticks2.png" null: 2>/dev/null
}
within 10 host_painted || fail "the host did not repaint while the editor was open"

window=$editor
# The painter and its preview show the incoming glyph as the button had it.
within 30 seen "$glyph" find 2 || fail "the paint editor does not show the button's glyph"
screenshot "$out_dir/screenshot-lcl-$case_name.png"

press() {
  local tries
  for tries in 1 2 3; do
    timeout 5 xdotool windowactivate --sync "$editor" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers "$1"
    within 20 host_ended && return 0
  done
  fail "the host did not end after $1"
}

case $case_name in
  paint)
    while read -r x y; do
      xdotool mousemove --window "$editor" $((x + 4)) $((y + 7))
      sleep 0.2
      xdotool mousedown 1
      sleep 0.2
      xdotool mousemove --window "$editor" $((x + 8)) $((y + 7))
      sleep 0.2
      xdotool mouseup 1
      sleep 0.2
    done <"$work/places"
    convert "$source_dir/resources/buttons/check.png" -crop 16x16+0+0 +repage "$work/ok.png"
    within 30 seen "$work/ok.png" find 1 || fail "cannot see the paint editor's OK button"
    read -r x y <"$work/places"
    xdotool mousemove --window "$editor" $((x + 8)) $((y + 8)) click 1
    within 30 host_ended || fail "the host did not end after the paint editor's OK"
    ;;
  escape) press Escape ;;
  *) fail "unknown case" ;;
esac

status=0
wait "$pid" || status=$?
cat "$work/host.log"
[ "$status" -eq 0 ] || fail "the host ended with status $status"
[ -s "$dump" ] || fail "the host saved no glyph"
case $case_name in
  paint)
    grep -qx 'New glyph.' "$work/host.log" || fail "the host got no new glyph"
    returned=$dump.returned.bmp
    [ -s "$returned" ] || fail "the host saved no returned picture"
    changed=$("$picture_tool" diff "$dump" "$returned") || fail "the button's glyph has another size than the returned one"
    [ -z "$changed" ] || fail "the button's glyph differs from the returned picture at: $changed"
    changed=$("$picture_tool" diff "$returned" "$glyph") || fail "the returned picture has another size"
    [ "$changed" = "$(printf '%s\n' '4 7' '5 7' '6 7' '7 7' '8 7')" ] ||
      fail "the returned picture differs from the glyph elsewhere than the stroke: $changed"
    ;;
  escape)
    grep -qx 'No new glyph.' "$work/host.log" || fail "Escape did not end with no new glyph"
    [ ! -e "$dump.returned.bmp" ] || fail "Escape returned a picture"
    changed=$("$picture_tool" diff "$dump" "$glyph") || fail "the button's glyph changed its size"
    [ -z "$changed" ] || fail "the button's glyph changed at: $changed"
    ;;
esac
echo "ok ($case_name)"
