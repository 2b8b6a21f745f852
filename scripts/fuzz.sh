#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang as libFuzzer fuzzers under
# AddressSanitizer and UndefinedBehaviorSanitizer in build/fuzz, and runs
# each for a bounded time on its generated seeds and kept inputs.
#
#   bash scripts/fuzz.sh                 # every target, 7 s each (the test command's run)
#   bash scripts/fuzz.sh 600             # every target, 10 minutes each
#   bash scripts/fuzz.sh 600 model text  # chosen targets
#
# New inputs go to build/fuzz/fuzz/work/<target>/; a crash, hang or
# out-of-memory input is written as build/fuzz/fuzz/fuzz_<target>-<kind>-<hash>
# and the script fails. Keep such an input in fuzz/corpus/<target>/ once its
# fault is fixed: the test suite then runs it on every build.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-7}
shift || true
jobs=${SX_FUZZ_JOBS:-$(nproc)}

cmake -S . -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSX_FUZZ=ON -DSX_BUILD_TESTS=OFF -DSX_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$jobs" --target sx_fuzz_all
out=build/fuzz/fuzz
rm -rf "$out/seeds"
"$out/sx_fuzz_seeds" "$out/seeds"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    [ "$name" = fuzz_support ] || targets+=("${name#fuzz_}")
  done
fi

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for name in "${targets[@]}"; do
  work="$out/work/$name"
  mkdir -p "$work"
  inputs=("$work" "$out/seeds/$name")
  [ -d "fuzz/corpus/$name" ] && inputs+=("fuzz/corpus/$name")
  echo "== fuzz_$name: ${seconds} s"
  "$out/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -print_final_stats=1 -artifact_prefix="$out/fuzz_$name-" "${inputs[@]}" 2>"$out/fuzz_$name.log" ||
    { tail -n 60 "$out/fuzz_$name.log"; echo "fuzz_$name failed; log: $out/fuzz_$name.log"; exit 1; }
  grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb)|(INITED|DONE) +cov:" "$out/fuzz_$name.log" | tail -n 3
done
