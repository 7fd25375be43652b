#!/usr/bin/env bash
# Builds and runs every test: the unit and widget suites headless, and the
# end-to-end tests of the real host under Xvfb. --sanitize runs the same suite
# built with AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  export ASAN_OPTIONS=detect_leaks=0
fi
bash scripts/build.sh "$@"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --timeout 120
