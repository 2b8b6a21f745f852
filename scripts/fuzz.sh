#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) in build/fuzz and runs them.
#   scripts/fuzz.sh            the bounded runs (a fixed number of inputs
#                              each, through CTest), as CI does
#   scripts/fuzz.sh SECONDS    each target for SECONDS, a longer search
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${SX_JOBS:-$(nproc)}
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSX_SANITIZE=ON \
  -DSX_BUILD_FUZZ=ON -DSX_BUILD_TESTS=OFF -DSX_BUILD_BENCH=OFF
targets=$(basename -s .cpp fuzz/*_fuzz.cpp)
# shellcheck disable=SC2086
cmake --build build/fuzz -j "$jobs" --target $targets
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
if [ $# -eq 0 ]; then
  ctest --test-dir build/fuzz -L fuzz --output-on-failure
  exit 0
fi
for t in $targets; do
  mkdir -p "build/fuzz/corpus/$t"
  "build/fuzz/fuzz/$t" -max_total_time="$1" -max_len=256 "build/fuzz/corpus/$t" \
    "fuzz/corpus/${t%_fuzz}"
done
