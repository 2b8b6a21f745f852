#!/usr/bin/env bash
# Installs what is missing, builds in Release, writes a small generated
# English model and synthesises a sentence to a WAV file with it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
source scripts/cuda_path.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DSX_BUILD_TESTS=OFF -DSX_BUILD_BENCH=OFF
cmake --build build/release -j "$(nproc)"

model=build/release/en-tiny.sx
wav=build/release/hello.wav
build/release/sx_vesk_make_model --language en --size tiny --seed 1 --output "$model"
build/release/sx_vesk_say "$model" "$wav" "Dr. Smith paid \$3.50 on January 5, 2020 at 10:05 pm."
echo
echo "The model is generated, not trained: $wav holds the engine's output, not speech."
