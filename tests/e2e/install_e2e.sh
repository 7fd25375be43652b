#!/usr/bin/env bash
# The installed tree and the Debian package, as a host program sees them:
#   install_e2e.sh CASE BUILD_DIR SOURCE_DIR
#   tree      cmake --install into a scratch prefix, which is then moved
#             elsewhere: the files are where hosts look for them, SONAMEs are
#             versioned, no RUNPATH is absolute, and the moved host answers
#             --version with the moved libraries
#   examples  the C example built with pkg-config and the C++ example built
#             with find_package(Pictavo), against the moved prefix only
#   deb       cpack -G DEB; the package's files unpack into a scratch root,
#             whose host runs --version; it installs into and is removed from
#             a scratch dpkg database without leaving a file behind
set -euo pipefail
case_name=$1 build_dir=$2 source_dir=$3

fail() {
  echo "FAIL ($case_name): $*" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# check_elf FILE [SONAME]: prints its SONAME and RUNPATH; no RUNPATH is
# absolute, so none can lead outside the tree the file is in.
check_elf() {
  local file=$1 want_soname=${2:-} dyn
  dyn=$(readelf -d "$file") || fail "readelf cannot read $file"
  echo "$file:"
  grep -E 'SONAME|RUNPATH|RPATH' <<<"$dyn" || true
  if [ -n "$want_soname" ]; then
    grep -q "Library soname: \[$want_soname\]" <<<"$dyn" || fail "$file has not the SONAME $want_soname"
  fi
  ! grep -E '\((RPATH|RUNPATH)\)' <<<"$dyn" | grep -Eq '\[/|:/' || fail "$file has an absolute RUNPATH"
}

pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }

install_tree() {
  cmake --install "$build_dir" --prefix "$work/staging" >/dev/null || fail "cmake --install failed"
  # Relocatable: nothing may depend on where it was installed.
  mv "$work/staging" "$work/moved"
  prefix=$work/moved
}

case $case_name in
  tree)
    install_tree
    for f in bin/pictavo include/pictavo/pictavo.h include/pictavo/gdi.h include/pictavo/version.h \
      lib/libpictavo.so.1 lib/libpictavo-gdi.so.1 lib/libpictavo.so lib/libpictavo-gdi.so \
      lib/cmake/Pictavo/PictavoConfig.cmake lib/cmake/Pictavo/PictavoConfigVersion.cmake \
      lib/pkgconfig/pictavo.pc lib/pkgconfig/pictavo-gdi.pc share/man/man1/pictavo.1 \
      share/applications/pictavo.desktop share/icons/hicolor/64x64/apps/pictavo.png \
      share/pictavo/glyphs/button_ok.bmp; do
      [ -e "$prefix/$f" ] || fail "$f is not installed"
    done
    [ -L "$prefix/lib/libpictavo.so.1" ] && [ -L "$prefix/lib/libpictavo-gdi.so.1" ] ||
      fail "the versioned names are not links to the libraries"
    check_elf "$prefix/lib/libpictavo.so.1" libpictavo.so.1
    check_elf "$prefix/lib/libpictavo-gdi.so.1" libpictavo-gdi.so.1
    check_elf "$prefix/bin/pictavo"
    readelf -d "$prefix/bin/pictavo" | grep -q 'Library runpath: \[\$ORIGIN/../lib\]' ||
      fail "the host's RUNPATH is not \$ORIGIN/../lib"
    readelf -d "$prefix/lib/libpictavo.so.1" | grep -q 'NEEDED.*\[libpictavo-gdi.so.1\]' ||
      fail "the editor library does not need the versioned platform library"
    # The editor library exports its entry and WEP only.
    exports=$(nm -D --defined-only --without-symbol-versions "$prefix/lib/libpictavo.so.1" | awk '$2 ~ /^[TDBW]$/ { print $3 }' | sort | tr '\n' ' ')
    [ "$exports" = "D_GETPICTAVO WEP " ] || fail "the editor library exports $exports"
    # Text files (CMake package, pkg-config, desktop entry) name no folder of
    # the build; the binaries' only paths are their debugging information.
    grep -rlIF "$build_dir" "$prefix" && fail "installed files name the build tree"
    grep -qx 'MimeType=image/bmp;image/x-bmp;' "$prefix/share/applications/pictavo.desktop" ||
      fail "the desktop entry does not open BMP files"
    grep -qx 'Exec=pictavo %f' "$prefix/share/applications/pictavo.desktop" || fail "the desktop entry's command"
    if command -v desktop-file-validate >/dev/null; then
      desktop-file-validate "$prefix/share/applications/pictavo.desktop" || fail "the desktop entry is not valid"
    fi
    [ "$(identify -format %wx%h "$prefix/share/icons/hicolor/64x64/apps/pictavo.png")" = 64x64 ] ||
      fail "the icon is not a 64 x 64 picture"
    # The moved host finds the moved libraries, not the build tree's.
    version=$(env -u LD_LIBRARY_PATH "$prefix/bin/pictavo" --version) || fail "the installed host does not start"
    [[ $version =~ ^pictavo\ [0-9] ]] || fail "the installed host answers --version with '$version'"
    LD_DEBUG=libs "$prefix/bin/pictavo" --version 2>&1 >/dev/null | grep -F 'calling init' |
      grep -F "$build_dir" && fail "the installed host loaded a library of the build tree"
    # The editor library is loaded before the glyph is read: a missing glyph
    # then shows which library came.
    status=0
    LD_DEBUG=files "$prefix/bin/pictavo" "$work/none.bmp" -o "$work/out.bmp" >"$work/run.log" 2>&1 || status=$?
    [ "$status" -eq 2 ] && grep -q 'cannot read the glyph' "$work/run.log" ||
      fail "the installed host did not load its editor library: $(grep pictavo: "$work/run.log")"
    grep -E 'file=.*libpictavo.*\[0\]; (dynamically )?load' "$work/run.log" | grep -vF "$prefix/" &&
      fail "the installed host loaded a library from outside its tree"
    man -l "$prefix/share/man/man1/pictavo.1" >/dev/null 2>&1 || [ ! -x "$(command -v man)" ] ||
      fail "the man page does not format"
    ;;
  examples)
    install_tree
    export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
    unset PKG_CONFIG_LIBDIR
    [ "$(pkg-config --modversion pictavo)" = "$(pkg-config --modversion pictavo-gdi)" ] || fail "pkg-config versions differ"
    cflags=$(pkg-config --cflags pictavo-gdi) libs=$(pkg-config --libs pictavo-gdi)
    include=${cflags#-I}; [ "$(readlink -f "${include%% *}")" = "$prefix/include" ] || fail "pkg-config's include folder is not the prefix's: $cflags"
    cc -std=c99 -Wall -Wextra -Werror "$source_dir/hosts/examples/c/glyph_copy.c" $cflags $libs \
      -Wl,-rpath,"$prefix/lib" -o "$work/glyph_copy" || fail "the C example does not build"
    "$work/glyph_copy" "$work/c.bmp" || fail "the C example failed"
    [ "$(pixel "$work/c.bmp" 0 0)" = FF0000 ] && [ "$(pixel "$work/c.bmp" 3 2)" = 0000FF ] ||
      fail "the C example's glyph is not what it made"
    # pictavo.pc pulls in pictavo-gdi.
    pkg-config --libs pictavo | grep -q -- '-lpictavo-gdi' || fail "pictavo.pc does not require pictavo-gdi"

    cmake -S "$source_dir/hosts/examples/cpp" -B "$work/cpp" -G Ninja \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null ||
      fail "find_package(Pictavo) failed"
    cmake --build "$work/cpp" >/dev/null || fail "the C++ example does not build"
    grep -q "Pictavo_DIR:PATH=$prefix/lib/cmake/Pictavo" "$work/cpp/CMakeCache.txt" || fail "another Pictavo package was found"
    ldd "$work/cpp/glyph_roundtrip" | grep -F libpictavo | grep -vF "$prefix/lib/" &&
      fail "the C++ example loads libraries from outside the prefix"
    "$work/cpp/glyph_roundtrip" "$work/c.bmp" "$work/cpp.bmp" || fail "the C++ example failed"
    convert "$work/c.bmp" -flop "$work/flopped.bmp"
    compare -metric AE "$work/cpp.bmp" "$work/flopped.bmp" null: 2>/dev/null ||
      fail "the C++ example did not mirror the glyph"
    # A version the package is not compatible with is refused.
    mkdir "$work/wrong"
    printf 'cmake_minimum_required(VERSION 3.21)\nproject(p NONE)\nfind_package(Pictavo 99 REQUIRED)\n' >"$work/wrong/CMakeLists.txt"
    ! cmake -S "$work/wrong" -B "$work/wrong/b" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null 2>&1 ||
      fail "find_package(Pictavo 99) was satisfied"
    ;;
  deb)
    (cd "$work" && cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/deb" >/dev/null) ||
      fail "cpack -G DEB failed"
    deb=$(ls "$work"/deb/*.deb)
    info=$(dpkg-deb --info "$deb")
    grep -q 'Depends:.*libqt6widgets6' <<<"$info" || fail "the package does not depend on the Qt runtime"
    contents=$(dpkg-deb --contents "$deb")
    grep -q './usr/lib/libpictavo.so.1 -> ' <<<"$contents" || fail "the package has no libpictavo.so.1"
    dpkg -x "$deb" "$work/root"
    check_elf "$work/root/usr/bin/pictavo"
    version=$("$work/root/usr/bin/pictavo" --version) || fail "the unpacked host does not start"
    [[ $version =~ ^pictavo\ [0-9] ]] || fail "the unpacked host answers --version with '$version'"
    # Install and remove with a database of its own, so the system's stays untouched.
    db=$work/dpkg root=$work/instroot
    mkdir -p "$db/updates" "$db/info" "$root"
    touch "$db/status"
    dpkg_scratch() {
      dpkg --admindir="$db" --instdir="$root" --force-not-root --force-depends \
        --force-script-chrootless --log=/dev/null "$@"
    }
    dpkg_scratch -i "$deb" >/dev/null || fail "the package does not install"
    [ -x "$root/usr/bin/pictavo" ] || fail "the installed package has no host"
    dpkg_scratch -r pictavo >/dev/null || fail "the package does not remove"
    left=$(find "$root" -type f -o -type l)
    [ -z "$left" ] || fail "removing the package left: $left"
    ;;
  *) fail "unknown case" ;;
esac
echo "ok ($case_name)"
