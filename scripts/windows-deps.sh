#!/usr/bin/env bash
# Builds the static libraries the Windows build links (SDL2, Ogg, Vorbis,
# libjpeg-turbo, zlib and libpng for the capture tool's PNG files) from
# Debian's own source packages, with Debian's patches applied, into PREFIX.
# Each library is built once: the prefix keeps a stamp per library
# (.built-NAME) and a finished prefix one more (.complete) with the source
# versions in versions.txt, so a prefix made before a library was added
# builds only that library.
#
#   scripts/windows-deps.sh PREFIX
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:?usage: windows-deps.sh PREFIX}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
work=$(dirname "$prefix")/src
toolchain=$root/cmake/mingw-w64-x86_64.cmake
stamp=$prefix/.complete
packages=(libogg libvorbis libjpeg-turbo libsdl2 zlib libpng1.6)

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "${packages[*]}" ]; then
  exit 0
fi

log_name=windows-deps
. "$root/scripts/debian-sources.sh"
fetch_debian_sources "$work" "${packages[@]}"

jobs=$(nproc)
common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DZENTROVA_WINDOWS_PREFIX="$prefix"
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -Wno-dev)
[ -n "${CMAKE_C_COMPILER_LAUNCHER:-}" ] && common+=(-DCMAKE_C_COMPILER_LAUNCHER="$CMAKE_C_COMPILER_LAUNCHER")

build() {  # build NAME [cmake options...]
  local name=$1; shift
  [ -f "$prefix/.built-$name" ] && return 0
  echo "windows-deps: building $name" >&2
  rm -rf "$work/build-$name"
  cmake -S "${srcdir[$name]}" -B "$work/build-$name" "${common[@]}" "$@" >"$work/build-$name.log" 2>&1 ||
    { tail -n 40 "$work/build-$name.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j "$jobs" >>"$work/build-$name.log" 2>&1 &&
  cmake --install "$work/build-$name" >>"$work/build-$name.log" 2>&1 ||
    { tail -n 40 "$work/build-$name.log" >&2; exit 1; }
  touch "$prefix/.built-$name"
}

# zlib: its static library alone, installed as libz.a (its CMake install
# would add a DLL and an import library that find_package could pick).
build_zlib() {
  [ -f "$prefix/.built-zlib" ] && return 0
  echo "windows-deps: building zlib" >&2
  local b=$work/build-zlib
  rm -rf "$b"
  { cmake -S "${srcdir[zlib]}" -B "$b" "${common[@]}" &&
    cmake --build "$b" --target zlibstatic -j "$jobs" &&
    mkdir -p "$prefix/lib" "$prefix/include" &&
    cp "$b/libzlibstatic.a" "$prefix/lib/libz.a" &&
    cp "${srcdir[zlib]}/zlib.h" "$b/zconf.h" "$prefix/include/"; } >"$work/build-zlib.log" 2>&1 ||
    { tail -n 40 "$work/build-zlib.log" >&2; exit 1; }
  touch "$prefix/.built-zlib"
}

# (zlib and libpng are quick: first, so that a fault there shows early.)
build_zlib
build libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DSKIP_INSTALL_PROGRAMS=ON -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="$prefix/include"
build libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
build libvorbis -DOGG_ROOT="$prefix" -DBUILD_TESTING=OFF
build libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
  -DWITH_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=nasm
build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF \
  -DSDL_STATIC_PIC=OFF

sort -u "$work/versions.tmp" >"$prefix/versions.txt"; rm -f "$work/versions.tmp"
echo "${packages[*]}" >"$stamp"
echo "windows-deps: prefix ready in $prefix" >&2
