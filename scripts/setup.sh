#!/usr/bin/env bash
# Installs what is missing, builds in Release, writes a small generated model
# and synthesises a sentence to a WAV file with it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DSX_BUILD_TESTS=OFF
cmake --build build/release -j "$(nproc)"
