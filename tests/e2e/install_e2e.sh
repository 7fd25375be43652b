#!/usr/bin/env bash
# The installed tree and the Debian package, as a host program sees them:
#   install_e2e.sh CASE BUILD_DIR SOURCE_DIR
#   tree      cmake --install into a scratch prefix, which is then moved
#             elsewhere: the files are where hosts look for them, SONAMEs are
#             versioned, no RUNPATH is absolute, and the moved host answers
#             --version with the moved libraries
#   examples  the C example built with pkg-config and the C++ example built
#             with find_package(Pictavo), against the moved prefix only
#   deb       cpack -G DEB: four packages (runtime, development, program,
#             Lazarus sources) that lintian passes without an error, each
#             with exactly its files, modes, Debian documents and control
#             data; together they hold what cmake --install puts into /usr.
#             Unpacked, the host runs from them; they install into and are
#             removed from a scratch dpkg database without leaving a file
set -euo pipefail
case_name=$1 build_dir=$2 source_dir=$3

source "$source_dir/tests/e2e/lib.sh"
make_work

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

# The Pascal sources as installed, relative to the prefix.
lazarus_files() {
  (cd "$source_dir/hosts/pascal" && ls pictavoapi.pas pictavolcl.pas design/*.pas design/*.lpk \
    example/*.lpi example/*.lpr) | sed 's|^|share/pictavo/lazarus/|'
}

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
      lib/pkgconfig/pictavo.pc lib/pkgconfig/pictavo-gdi.pc share/man/man1/pictavo.1.gz \
      share/applications/pictavo.desktop share/icons/hicolor/64x64/apps/pictavo.png \
      share/pictavo/glyphs/button_ok.bmp $(lazarus_files); do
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
    man -l "$prefix/share/man/man1/pictavo.1.gz" >/dev/null 2>&1 || [ ! -x "$(command -v man)" ] ||
      fail "the man page does not format"
    # The Pascal package and the example name their units relative to
    # themselves: each must be where they say.
    for project in "$prefix"/share/pictavo/lazarus/design/*.lpk "$prefix"/share/pictavo/lazarus/example/*.lpi; do
      for unit in $(sed -n 's/.*<Filename Value="\([^"]*\.\(pas\|lpr\)\)".*/\1/p' "$project"); do
        [ -f "$(dirname "$project")/$unit" ] || fail "$(basename "$project") names $unit, which is not installed beside it"
      done
    done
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
    command -v lintian >/dev/null || fail "lintian is missing (bash scripts/setup.sh --tests)"
    # The umask must not reach the packages' modes, however strict it is.
    (cd "$work" && umask 077 && cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) ||
      fail "cpack -G DEB failed: $(cat "$work/cpack.log")"
    version=$(sed -n '1s/^pictavo (\([^)]*\)).*/\1/p' "$source_dir/packaging/debian/changelog")
    arch=$(dpkg --print-architecture)
    declare -A deb=(
      [libpictavo1]=$work/deb/libpictavo1_${version}_$arch.deb
      [libpictavo-dev]=$work/deb/libpictavo-dev_${version}_$arch.deb
      [pictavo]=$work/deb/pictavo_${version}_$arch.deb
      [pictavo-lazarus]=$work/deb/pictavo-lazarus_${version}_all.deb)
    made=$(cd "$work/deb" && ls *.deb | sort | tr '\n' ' ')
    want=$(for p in "${!deb[@]}"; do basename "${deb[$p]}"; done | sort | tr '\n' ' ')
    [ "$made" = "$want" ] || fail "cpack made $made, not $want"

    # Errors fail (exit status 2), warnings are shown; any other status is
    # lintian failing to run.
    status=0
    lintian --fail-on error --tag-display-limit 0 "${deb[@]}" >"$work/lintian.log" 2>&1 || status=$?
    grep -v '^running with root' "$work/lintian.log" || true
    [ "$status" -ne 2 ] || fail "lintian reports errors"
    [ "$status" -eq 0 ] || fail "lintian did not run (status $status)"

    # Each package's files and links, exactly.
    expected() {
      case $1 in
        libpictavo1)
          printf '%s\n' usr/lib/libpictavo.so.1 usr/lib/libpictavo.so.1.0.0 \
            usr/lib/libpictavo-gdi.so.1 usr/lib/libpictavo-gdi.so.1.0.0 ;;
        libpictavo-dev)
          # The headers of the source tree and those the build writes.
          for dir in "$source_dir/include" "$build_dir/include"; do
            [ ! -d "$dir/pictavo" ] || (cd "$dir" && ls pictavo/*.h)
          done | sed 's|^|usr/include/|'
          printf '%s\n' usr/lib/libpictavo.so usr/lib/libpictavo-gdi.so \
            usr/lib/cmake/Pictavo/PictavoConfig.cmake usr/lib/cmake/Pictavo/PictavoConfigVersion.cmake \
            usr/lib/pkgconfig/pictavo.pc usr/lib/pkgconfig/pictavo-gdi.pc ;;
        pictavo)
          printf '%s\n' usr/bin/pictavo usr/share/man/man1/pictavo.1.gz \
            usr/share/applications/pictavo.desktop usr/share/icons/hicolor/64x64/apps/pictavo.png
          (cd "$source_dir/resources/glyphs" && ls *.bmp) | sed 's|^|usr/share/pictavo/glyphs/|' ;;
        pictavo-lazarus)
          lazarus_files | sed 's|^|usr/|' ;;
      esac
      printf '%s\n' "usr/share/doc/$1/copyright" "usr/share/doc/$1/changelog.Debian.gz"
    }
    : >"$work/all-packaged"
    for p in "${!deb[@]}"; do
      dpkg-deb --contents "${deb[$p]}" >"$work/$p.contents"
      awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' "$work/$p.contents" | sort >"$work/$p.files"
      diff <(expected "$p" | sort) "$work/$p.files" >"$work/$p.diff" ||
        fail "$p's files differ from the expected (< missing, > extra): $(cat "$work/$p.diff")"
      cat "$work/$p.files" >>"$work/all-packaged"
      # root's, folders and the host 0755, every other file 0644.
      awk '$2 != "root/root" { print "owner", $2, $6 }
           $1 ~ /^d/ && $1 != "drwxr-xr-x" { print "mode", $1, $6 }
           $1 ~ /^-/ && $6 == "./usr/bin/pictavo" && $1 != "-rwxr-xr-x" { print "mode", $1, $6 }
           $1 ~ /^-/ && $6 != "./usr/bin/pictavo" && $1 != "-rw-r--r--" { print "mode", $1, $6 }' \
        "$work/$p.contents" >"$work/$p.modes"
      [ ! -s "$work/$p.modes" ] || fail "$p: $(cat "$work/$p.modes")"
      dpkg-deb --field "${deb[$p]}" Version | grep -qx "$version" || fail "$p is not version $version"
      dpkg-deb --field "${deb[$p]}" Source | grep -qx pictavo || fail "$p does not name its source"
      [ "$(dpkg-deb --field "${deb[$p]}" Description | wc -l)" -gt 2 ] || fail "$p has no long description"
    done
    # Together they are what cmake --install puts into /usr, each file once.
    DESTDIR=$work/usr-tree cmake --install "$build_dir" --prefix /usr >/dev/null || fail "cmake --install --prefix /usr failed"
    diff <(cd "$work/usr-tree" && find usr ! -type d | sort) <(sort "$work/all-packaged") >"$work/all.diff" ||
      fail "the packages and cmake --install differ (< only installed, > only packaged or twice): $(cat "$work/all.diff")"

    # Control data.
    field() { dpkg-deb --field "${deb[$1]}" "$2"; }
    [ "$(field libpictavo1 Section)" = libs ] && [ "$(field libpictavo-dev Section)" = libdevel ] ||
      fail "the libraries' sections are $(field libpictavo1 Section) and $(field libpictavo-dev Section)"
    [ "$(field pictavo-lazarus Architecture)" = all ] && [ "$(field libpictavo1 Architecture)" = "$arch" ] ||
      fail "the architectures are wrong"
    for need in 'libc6 (>= ' 'libqt6widgets6 (>= ' 'libqt6gui6 (>= ' 'libqt6core6 (>= ' 'libstdc++6 (>= ' qt6-qpa-plugins; do
      field libpictavo1 Depends | grep -qF "$need" || fail "libpictavo1 does not depend on $need: $(field libpictavo1 Depends)"
    done
    for p in libpictavo-dev pictavo; do
      field $p Depends | grep -qF "libpictavo1 (= $version)" || fail "$p does not depend on libpictavo1 (= $version)"
    done
    field pictavo Depends | grep -qF 'libc6 (>= ' || fail "the host's libraries are not in its Depends"
    dpkg-deb --control "${deb[libpictavo1]}" "$work/control"
    diff <(sort "$work/control/shlibs") <(printf '%s\n' "libpictavo 1 libpictavo1 (>= $version)" \
      "libpictavo-gdi 1 libpictavo1 (>= $version)" | sort) || fail "libpictavo1's shlibs"
    grep -qx 'activate-noawait ldconfig' "$work/control/triggers" || fail "libpictavo1 has no ldconfig trigger"
    # The trigger runs ldconfig; no maintainer script does, nor anything else.
    for p in "${!deb[@]}"; do
      members=$(dpkg-deb --ctrl-tarfile "${deb[$p]}" | tar -t | sed -n 's|^\./\(.\)|\1|p' | sort | tr '\n' ' ')
      want="control md5sums "
      [ "$p" != libpictavo1 ] || want="control md5sums shlibs triggers "
      [ "$members" = "$want" ] || fail "$p's control files are $members, not $want"
    done

    # The files themselves.
    for p in "${!deb[@]}"; do dpkg -x "${deb[$p]}" "$work/root"; done
    root_usr=$work/root/usr
    for elf in "$root_usr"/bin/pictavo "$root_usr"/lib/libpictavo.so.1.0.0 "$root_usr"/lib/libpictavo-gdi.so.1.0.0; do
      ! readelf -d "$elf" | grep -Eq '\((RPATH|RUNPATH)\)' || fail "$elf has a RUNPATH"
      ! readelf -S "$elf" | grep -Eq '\.(symtab|debug_info)' || fail "$elf is not stripped"
    done
    exports=$(nm -D --defined-only --without-symbol-versions "$root_usr/lib/libpictavo.so.1" | awk '$2 ~ /^[TDBW]$/ { print $3 }' | sort | tr '\n' ' ')
    [ "$exports" = "D_GETPICTAVO WEP " ] || fail "the packaged editor library exports $exports"
    for gz in "$root_usr"/share/man/man1/pictavo.1.gz "$root_usr"/share/doc/*/changelog.Debian.gz; do
      # gzip -9n: no file name, no time stamp.
      [ "$(od -An -tx1 -j3 -N5 "$gz" | tr -d ' ')" = 0000000000 ] || fail "$gz keeps a name or time stamp"
    done
    for p in "${!deb[@]}"; do
      doc=$root_usr/share/doc/$p
      head -n1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "$p's copyright is not machine-readable"
      grep -qx 'License: proprietary' "$doc/copyright" || fail "$p's copyright names another licence"
      zcat "$doc/changelog.Debian.gz" | head -n1 | grep -qF "pictavo ($version) " || fail "$p's changelog is not of $version"
    done
    man -l "$root_usr/share/man/man1/pictavo.1.gz" >/dev/null 2>&1 || [ ! -x "$(command -v man)" ] ||
      fail "the packaged man page does not format"
    # Without a RUNPATH the unpacked host needs the loader pointed at the
    # unpacked libraries; its editor library it finds beside itself.
    version_line=$(LD_LIBRARY_PATH=$root_usr/lib "$root_usr/bin/pictavo" --version) || fail "the unpacked host does not start"
    [[ $version_line =~ ^pictavo\ [0-9] ]] || fail "the unpacked host answers --version with '$version_line'"
    status=0
    LD_LIBRARY_PATH=$root_usr/lib LD_DEBUG=files "$root_usr/bin/pictavo" "$work/none.bmp" -o "$work/out.bmp" >"$work/run.log" 2>&1 || status=$?
    [ "$status" -eq 2 ] && grep -q 'cannot read the glyph' "$work/run.log" ||
      fail "the unpacked host did not load its editor library: $(grep pictavo: "$work/run.log")"
    grep -E 'file=.*libpictavo.*\[0\]; (dynamically )?load' "$work/run.log" | grep -vF "$root_usr/" &&
      fail "the unpacked host loaded a library from outside the packages"

    # Install and remove with a database of its own, so the system's stays untouched.
    db=$work/dpkg root=$work/instroot
    mkdir -p "$db/updates" "$db/info" "$root"
    touch "$db/status"
    # dpkg looks for ldconfig and start-stop-daemon, which an ordinary
    # user's PATH may lack; no package has a script that runs them.
    dpkg_scratch() {
      PATH=$PATH:/usr/sbin:/sbin dpkg --admindir="$db" --instdir="$root" --force-not-root --force-depends \
        --force-script-chrootless --log=/dev/null "$@"
    }
    dpkg_scratch -i "${deb[@]}" >"$work/dpkg.log" 2>&1 || fail "the packages do not install: $(cat "$work/dpkg.log")"
    for p in "${!deb[@]}"; do
      dpkg_scratch -L "$p" | sed -n 's|^/||p' | while read -r f; do [ -d "$root/$f" ] || echo "$f"; done | sort |
        diff - "$work/$p.files" >/dev/null || fail "dpkg does not list $p's files as installed"
    done
    dpkg_scratch -r "${!deb[@]}" >"$work/dpkg.log" 2>&1 || fail "the packages do not remove: $(cat "$work/dpkg.log")"
    left=$(find "$root" -type f -o -type l)
    [ -z "$left" ] || fail "removing the packages left: $left"
    ;;
  *) fail "unknown case" ;;
esac
echo "ok ($case_name)"
