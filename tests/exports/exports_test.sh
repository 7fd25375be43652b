#!/usr/bin/env bash
# What the two built libraries export, read from their dynamic symbol tables:
#   exports_test.sh CASE LIBRARY [HEADER CXX INCLUDE_DIR...]
#   platform  libpictavo-gdi: the public symbols are exactly the gdi_* calls
#             that HEADER declares (preprocessed with CXX, so its comments do
#             not count), each of the public version PICTAVO_GDI_1; every
#             other defined symbol is of a version whose name says PRIVATE
#   editor    libpictavo: D_GETPICTAVO and WEP of the version PICTAVO_1, and
#             nothing else
# Both: no exported name holds "ForTesting": no test hook ships.
set -euo pipefail
case_name=$1 library=$2
shift 2

fail() {
  echo "FAIL ($case_name): $*" >&2
  exit 1
}

# The version nodes the library defines. Each is also recorded as an
# absolute symbol of its own name, which is not an export.
nodes=$(readelf --version-info --wide "$library" | awk '
  /^Version definition section/ { inside = 1; next }
  /section/ { inside = 0 }
  inside { for (i = 1; i < NF; ++i) if ($i == "Name:") print $(i + 1) }') ||
  fail "readelf cannot read $library"

# One line per defined dynamic symbol: NAME VERSION ("-" when unversioned).
symbols=$(readelf --dyn-syms --wide "$library" | awk -v nodes="$nodes" '
  BEGIN { split(nodes, list, "\n"); for (i in list) node[list[i]] = 1 }
  $1 ~ /^[0-9]+:$/ && $7 != "UND" {
    name = $8; version = "-"
    if (split(name, parts, "@") > 1) { name = parts[1]; version = parts[length(parts)] }
    if ($7 == "ABS" && version == "-" && (name in node)) next
    print name, version
  }' | sort -u)
[ -n "$symbols" ] || fail "$library exports nothing"

hooks=$( (awk '{ print $1 }' <<<"$symbols"; awk '{ print $1 }' <<<"$symbols" | c++filt) | grep -F ForTesting || true)
[ -z "$hooks" ] || fail "$library exports test hooks: $(tr '\n' ' ' <<<"$hooks")"

case $case_name in
  platform)
    header=$1 cxx=$2
    shift 2
    includes=()
    for dir in "$@"; do includes+=(-I "$dir"); done
    declared=$("$cxx" -x c -std=c99 -E -P "${includes[@]}" "$header") || fail "$header does not preprocess as C"
    declared=$(grep -oE '\bgdi_[a-z0-9_]+[[:space:]]*\(' <<<"$declared" | tr -d ' (' | sort -u)
    [ -n "$declared" ] || fail "$header declares no gdi_* call"
    public=$(awk '$2 !~ /PRIVATE/ { print $1 }' <<<"$symbols")
    [ "$public" = "$declared" ] ||
      fail "public symbols and the header's calls differ (< library, > header):
$(diff <(echo "$public") <(echo "$declared") | grep '^[<>]')"
    wrong=$(awk '$2 !~ /PRIVATE/ && $2 != "PICTAVO_GDI_1"' <<<"$symbols")
    [ -z "$wrong" ] || fail "public symbols outside the version PICTAVO_GDI_1: $wrong"
    private=$(awk '$2 ~ /PRIVATE/' <<<"$symbols" | wc -l)
    [ "$private" -gt 0 ] || fail "no private symbol: the editor library would not link"
    echo "ok ($case_name): $(wc -l <<<"$public") public calls, $private private symbols"
    ;;
  editor)
    want=$'D_GETPICTAVO PICTAVO_1\nWEP PICTAVO_1'
    [ "$symbols" = "$want" ] ||
      fail "the editor library exports $(wc -l <<<"$symbols") symbols, among them: $(head -5 <<<"$symbols" | tr '\n' ';')"
    echo "ok ($case_name)"
    ;;
  *) fail "unknown case" ;;
esac
