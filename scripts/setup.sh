#!/usr/bin/env bash
# Installs the Debian packages that building and running the editor need
# (scripts/packages-app.txt); with --tests also those that the tests,
# benchmarks and fuzzers need (scripts/packages-tests.txt). Safe to run
# again: it installs only what is missing.
set -euo pipefail
cd "$(dirname "$0")"

lists=(packages-app.txt)
case "${1:-}" in
  "") ;;
  --tests) lists+=(packages-tests.txt) ;;
  *)
    echo "usage: scripts/setup.sh [--tests]" >&2
    exit 2
    ;;
esac

packages=()
for list in "${lists[@]}"; do
  while read -r p; do
    packages+=("$p")
  done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$list")
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
