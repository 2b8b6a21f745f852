#!/usr/bin/env bash
# Runs the tests that use threads (one engine from many threads, streams,
# the error stack's per-thread slots, the worker pool and the contexts that
# own pools) under ThreadSanitizer in build/tsan. The kernel tests are left
# out: under ThreadSanitizer each takes more than ten minutes. About 2
# minutes once built.
#   bash scripts/tsan.sh
#
# The build leaves the CUDA device out even where nvcc is installed: none of
# these tests uses it, and nvcc takes hours over its sources under the
# sanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${SX_TSAN_JOBS:-$(nproc)}
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSX_TSAN=ON -DSX_BUILD_BENCH=OFF \
  -DSX_REQUIRE_CUDA=OFF -DCMAKE_CUDA_COMPILER= >/dev/null
cmake --build build/tsan -j "$jobs" --target test_engine test_stream test_dru
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
ctest --test-dir build/tsan -j "$jobs" --output-on-failure \
  -R 'OneCallerAtATime|ConcurrentCallers|ErrorStack\.Threads|Pool\.|Context\.'
