#!/usr/bin/env bash
# Records the plain-text latency counts of the tree before the stream's
# phrase-boundary checks (d503b14) into tests/stream/plain_latency/: a git
# worktree of that tree in a temporary folder, its library and model writer
# built there (Release; Debian's libpthreadpool-dev, which it needs, is installed when missing), the recorder
# of this folder built against it with this tree's reply generator, run, and
# the worktree removed. Not run by CI; run it again when the generator
# (tests/stream/plain_replies.h) changes.
#   bash tools/stream_latency/record.sh [replies per language, 300]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
count=${1:-300}
earlier=d503b14
work=$(mktemp -d)
cleanup() {
  git -C "$root" worktree remove --force "$work/old" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The earlier tree drives its CPU threads through pthreadpool.
if ! dpkg-query -W -f='${Status}' libpthreadpool-dev 2>/dev/null | grep -q "install ok installed"; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq libpthreadpool-dev
fi
git -C "$root" worktree add --detach "$work/old" "$earlier" >/dev/null
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
            -DCMAKE_CUDA_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$here" -B "$work/build" -DOLD_TREE="$work/old" -DNEW_TREE="$root" -DCMAKE_BUILD_TYPE=Release \
  "${launcher[@]}" >/dev/null
cmake --build "$work/build" -j "${SX_JOBS:-4}" --target record_plain_latency >/dev/null
mkdir -p "$root/tests/stream/plain_latency"
"$work/build/record_plain_latency" "$count" "$root/tests/stream/plain_latency"
