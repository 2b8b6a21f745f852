#!/usr/bin/env bash
# Builds every fuzz target (fuzz/fuzz_<name>.cpp and
# tests/<folder>/fuzz/<name>_fuzz.cpp, see fuzz/CMakeLists.txt) with clang as
# libFuzzer fuzzers under AddressSanitizer and UndefinedBehaviorSanitizer in
# build/fuzz, and runs each for a bounded time on its generated seeds and
# kept inputs, SX_FUZZ_JOBS targets at a time (default 2).
#
#   bash scripts/fuzz.sh                      # every target, 7 s each (the test command's run)
#   bash scripts/fuzz.sh 600                  # every target, 10 minutes each
#   bash scripts/fuzz.sh 600 model fr_normalizer  # chosen targets
#
# New inputs go to build/fuzz/fuzz/work/<name>/; a crash, hang or
# out-of-memory input is written as build/fuzz/fuzz/fuzz_<name>-<kind>-<hash>
# and the script fails. Keep such an input in the target's corpus folder
# (fuzz/corpus/<name>/, or tests/<folder>/fuzz/corpus/<name>/ for a folder's
# target) once its fault is fixed: the test suite then runs it on every
# build.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-7}
shift || true
jobs=${SX_FUZZ_JOBS:-2}
build_jobs=${SX_FUZZ_BUILD_JOBS:-$(nproc)}

# The targets run on the CPU device alone: the build leaves the CUDA device
# out even where nvcc is installed (the test build builds and tests it).
# Line tables are all the debug information a report needs.
cmake -S . -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DSX_FUZZ=ON -DSX_WERROR=ON -DSX_BUILD_TESTS=OFF -DSX_BUILD_BENCH=OFF \
  -DSX_REQUIRE_CUDA=OFF -DCMAKE_CUDA_COMPILER= >/dev/null
cmake --build build/fuzz -j "$build_jobs" --target sx_fuzz_all
out=build/fuzz/fuzz
# targets.txt: one line per target, its name and then its input folders.
declare -A inputs_of
names=()
while read -r name folders; do
  names+=("$name")
  inputs_of[$name]=$folders
done <"$out/targets.txt"
rm -rf "$out/seeds"
"$out/sx_fuzz_seeds" "$out/seeds" "${names[@]}"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${names[@]}")

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_one() {
  local name=$1 work="$out/work/$1" inputs=()
  mkdir -p "$work"
  for folder in ${inputs_of[$name]:-}; do [ -d "$folder" ] && inputs+=("$folder"); done
  "$out/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -print_final_stats=1 -artifact_prefix="$out/fuzz_$name-" "$work" "${inputs[@]}" >"$out/fuzz_$name.log" 2>&1
}
failed=()
pids=()
for name in "${targets[@]}"; do
  [ -n "${inputs_of[$name]+set}" ] || { echo "no fuzz target named $name" >&2; exit 1; }
  run_one "$name" &
  pids+=("$!:$name")
  if [ ${#pids[@]} -ge "$jobs" ]; then
    entry=${pids[0]}; pids=("${pids[@]:1}")
    wait "${entry%%:*}" || failed+=("${entry#*:}")
  fi
done
for entry in "${pids[@]}"; do wait "${entry%%:*}" || failed+=("${entry#*:}"); done

for name in "${targets[@]}"; do
  echo "== fuzz_$name: ${seconds} s"
  grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb)|(INITED|DONE) +cov:" "$out/fuzz_$name.log" | tail -n 3 || true
done
for name in "${failed[@]}"; do
  tail -n 60 "$out/fuzz_$name.log"
  echo "fuzz_$name failed; log: $out/fuzz_$name.log"
done
[ ${#failed[@]} -eq 0 ]
