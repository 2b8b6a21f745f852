# Toolchain file for cross-building Windows x86-64 programs and libraries
# with Debian's mingw-w64 (packages g++-mingw-w64-x86-64-posix and
# binutils-mingw-w64-x86-64):
#   cmake -S tests/windows -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(sx_mingw_prefix x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${sx_mingw_prefix}-gcc-posix ${sx_mingw_prefix}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${sx_mingw_prefix}-g++-posix ${sx_mingw_prefix}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${sx_mingw_prefix}-windres)
find_program(SX_MINGW_DLLTOOL NAMES ${sx_mingw_prefix}-dlltool REQUIRED)
find_program(SX_MINGW_OBJDUMP NAMES ${sx_mingw_prefix}-objdump REQUIRED)
set(CMAKE_FIND_ROOT_PATH /usr/${sx_mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
