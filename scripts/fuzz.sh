#!/usr/bin/env bash
# Runs one libFuzzer target for a while: scripts/fuzz.sh bmp_fuzzer 600
# The seed corpus is fuzz/NAME-seeds (kept in the repository); findings and
# the grown corpus go below build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:?usage: scripts/fuzz.sh NAME SECONDS}
seconds=${2:-600}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPICTAVO_FUZZ=ON -DPICTAVO_SANITIZE=ON -DPICTAVO_TESTS=OFF -DPICTAVO_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "$name" --parallel "$(nproc)"
corpus=build-fuzz/corpus-$name
mkdir -p "$corpus" build-fuzz/findings
seeds=()
[ -d "fuzz/$name-seeds" ] && seeds+=("fuzz/$name-seeds")
export ASAN_OPTIONS=detect_leaks=1
"build-fuzz/fuzz/$name" "$corpus" "${seeds[@]}" -max_total_time="$seconds" \
  -artifact_prefix=build-fuzz/findings/ -print_final_stats=1
