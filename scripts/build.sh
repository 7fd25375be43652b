#!/usr/bin/env bash
# Configures and builds into build/: everything, tests and benchmarks included
# (the default), or with --app only the libraries and the host. --sanitize
# builds everything with AddressSanitizer and UBSan into build-sanitize/.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
args=(-DPICTAVO_TESTS=ON -DPICTAVO_BENCH=ON)
case "${1:-}" in
  --sanitize)
    dir=build-sanitize
    args=(-DPICTAVO_TESTS=ON -DPICTAVO_SANITIZE=ON -DPICTAVO_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
    ;;
  --app) args=(-DPICTAVO_TESTS=OFF -DPICTAVO_BENCH=OFF) ;;
esac
cmake -S . -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
