#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"

# Prints those of the packages given that are not installed, one a line.
missing_of() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

apt_install() {
  $sudo_cmd apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "$@"
}

# The CUDA toolkit is not a Debian package here: the build uses the machine's
# own (nvcc on PATH or in /usr/local/cuda) and never installs one.
packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev)
# clang with its sanitizer and libFuzzer runtimes for the fuzz targets.
packages+=(clang libclang-rt-dev)
# Node.js (runtime and N-API headers) for the addon and its tests.
if ! command -v node >/dev/null 2>&1 || [ ! -f /usr/include/node/node_api.h ]; then
  packages+=(nodejs libnode-dev)
fi

mapfile -t missing < <(missing_of "${packages[@]}")
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  apt_install "${missing[@]}"
fi

# The Windows smoke tests (tests/windows): Debian's mingw-w64 cross compiler
# and binutils, and wine to run what they build. Optional: where they cannot
# be installed the build skips those tests and says why.
mapfile -t missing < <(missing_of g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64)
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing for the Windows smoke tests: ${missing[*]}"
  if ! apt_install --no-install-recommends "${missing[@]}"; then
    echo "could not install ${missing[*]}: the Windows smoke tests will be skipped" >&2
  fi
fi
