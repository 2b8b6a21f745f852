#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

# The CUDA toolkit is not a Debian package here: the build uses the machine's
# own (nvcc on PATH or in /usr/local/cuda) and never installs one.
packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libpthreadpool-dev)
# clang with its sanitizer and libFuzzer runtimes for the fuzz targets.
packages+=(clang libclang-rt-dev)
# Node.js (runtime and N-API headers) for the addon and its tests.
if ! command -v node >/dev/null 2>&1 || [ ! -f /usr/include/node/node_api.h ]; then
  packages+=(nodejs libnode-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
