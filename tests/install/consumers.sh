#!/usr/bin/env bash
# Builds programs outside the tree against sx_vesk the ways users take it and
# runs each on a generated model.
#
#   consumers.sh installed BUILD_DIR LIBDIR WORK_DIR
#       installs BUILD_DIR into WORK_DIR/prefix, checks the installed files,
#       builds a C program through pkg-config and a C++ program through
#       find_package(sx_vesk), and runs them and the installed sx_vesk_say.
#   consumers.sh embedded SOURCE_DIR MAKE_MODEL WORK_DIR
#       builds a parent project that adds the source tree with
#       add_subdirectory and runs its C++ program.
#
# CC, CXX: the compilers; CONSUMER_FLAGS: extra compile and link flags (the
# sanitizers when the library was built with them).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mode=$1
work=$4
flags=${CONSUMER_FLAGS:-}
mkdir -p "$work"

case "$mode" in
installed)
  build=$2 libdir=$3
  prefix="$work/prefix"
  rm -rf "$prefix" "$work/package"
  cmake --install "$build" --prefix "$prefix" >/dev/null

  # What a user finds in the prefix, and nothing internal.
  for f in "$libdir/libsx_vesk.so.2.0.0" "$libdir/libsx_vesk.so.2" "$libdir/libsx_vesk.so" include/sx_vesk.h \
           "$libdir/pkgconfig/sx_vesk.pc" "$libdir/cmake/sx_vesk/sx_vesk-config.cmake" \
           "$libdir/cmake/sx_vesk/sx_vesk-config-version.cmake" bin/sx_vesk_make_model bin/sx_vesk_say; do
    [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
  done
  if [ -e "$build/sx_vesk.node" ] && [ ! -e "$prefix/$libdir/sx_vesk.node" ]; then
    echo "not installed: $libdir/sx_vesk.node"
    exit 1
  fi
  [ "$(readlink "$prefix/$libdir/libsx_vesk.so.2")" = libsx_vesk.so.2.0.0 ] || { echo "bad .so.2 link"; exit 1; }
  [ "$(readlink "$prefix/$libdir/libsx_vesk.so")" = libsx_vesk.so.2 ] || { echo "bad .so link"; exit 1; }
  stray=$(find "$prefix" -name '*.a' -o -name 'test_*' -o -name 'bench_*' -o -name 'gen_*')
  [ -z "$stray" ] || { echo "installed but internal: $stray"; exit 1; }

  model="$work/en-tiny.sx"
  "$prefix/bin/sx_vesk_make_model" --language en --size tiny --seed 1 --output "$model"
  "$prefix/bin/sx_vesk_say" "$model" "$work/say.wav" "Hello world." >/dev/null
  # Into a pipe through /dev/stdout: the same file first, then the report.
  "$prefix/bin/sx_vesk_say" "$model" /dev/stdout "Hello world." | cat >"$work/say.piped"
  cmp -n "$(stat -c %s "$work/say.wav")" "$work/say.piped" "$work/say.wav"

  # C through pkg-config.
  export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
  [ "$(pkg-config --modversion sx_vesk)" = 2.0.0 ] || { echo "bad pkg-config version"; exit 1; }
  # shellcheck disable=SC2046
  # As the README says: the program finds the library through the run path
  # pkg-config names, with no loader setting in its environment.
  "${CC:-cc}" $flags "$here/consumer.c" -o "$work/consumer_c" $(pkg-config --cflags --libs sx_vesk) \
    -Wl,-rpath,"$(pkg-config --variable=libdir sx_vesk)"
  env -u LD_LIBRARY_PATH "$work/consumer_c" "$model"

  # C++ through the CMake package.
  cmake -S "$here/package" -B "$work/package" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="${CXX:-c++}" \
        -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
  cmake --build "$work/package" >/dev/null
  "$work/package/consumer_cpp" "$model"
  ;;
embedded)
  source_dir=$2 make_model=$3
  # The parent's own build type (none): the fastest compile of the library.
  cmake -S "$here/embed" -B "$work/embed" -DSX_VESK_SOURCE_DIR="$source_dir" -DCMAKE_CXX_COMPILER="${CXX:-c++}" \
        -DCMAKE_C_COMPILER="${CC:-cc}" >/dev/null
  # Tests, benchmarks and install rules are the top-level project's only.
  if grep -q '^SX_BUILD_TESTS:BOOL=ON' "$work/embed/CMakeCache.txt"; then
    echo "tests are on in a subdirectory build"
    exit 1
  fi
  cmake --build "$work/embed" --target consumer_cpp -j 2 >/dev/null
  model="$work/en-tiny.sx"
  "$make_model" --language en --size tiny --seed 1 --output "$model"
  "$work/embed/consumer_cpp" "$model"
  ;;
*)
  echo "unknown mode: $mode"
  exit 2
  ;;
esac
