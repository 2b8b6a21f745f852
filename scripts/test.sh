#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs each fuzz target briefly under libFuzzer, then runs every test through
# CTest (its summary closes the output).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The machine's CUDA toolkit, where there is one, builds the CUDA device.
source scripts/cuda_path.sh
if [ "${SX_REQUIRE_CUDA:-OFF}" = ON ] && ! command -v nvcc >/dev/null 2>&1; then
  echo "the CUDA toolkit (nvcc) is required here but missing" >&2
  exit 1
fi
jobs=$(nproc)
# Debug information of line tables only (-g1): a sanitizer's report still
# gives the function, file and line of each frame (code inlined into a
# function shows its own file and line under that function's name), and the
# tests, the largest part of the build, compile a fifth faster than with
# full debug information.
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSX_SANITIZE=ON -DSX_WERROR=ON -DSX_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DSX_REQUIRE_CUDA="${SX_REQUIRE_CUDA:-OFF}"
cmake --build build/test -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Every fuzz target under libFuzzer for a few seconds on its seeds.
bash scripts/fuzz.sh 7
ctest --test-dir build/test -j "$jobs" --output-on-failure
