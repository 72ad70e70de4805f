#!/usr/bin/env bash
# Builds the static libraries the Windows build links (SDL2, Ogg, Vorbis,
# libjpeg-turbo) from Debian's own source packages, with Debian's patches
# applied, into PREFIX. Runs once: a finished prefix carries a stamp naming
# the source versions and is reused as it is.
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
packages=(libogg libvorbis libjpeg-turbo libsdl2)

if [ -f "$stamp" ]; then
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
  echo "windows-deps: building $name" >&2
  rm -rf "$work/build-$name"
  cmake -S "${srcdir[$name]}" -B "$work/build-$name" "${common[@]}" "$@" >"$work/build-$name.log" 2>&1 ||
    { tail -n 40 "$work/build-$name.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j "$jobs" >>"$work/build-$name.log" 2>&1 &&
  cmake --install "$work/build-$name" >>"$work/build-$name.log" 2>&1 ||
    { tail -n 40 "$work/build-$name.log" >&2; exit 1; }
}

build libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
build libvorbis -DOGG_ROOT="$prefix" -DBUILD_TESTING=OFF
build libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
  -DWITH_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=nasm
build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF \
  -DSDL_STATIC_PIC=OFF

sort -u "$work/versions.tmp" >"$prefix/versions.txt"; rm -f "$work/versions.tmp"
touch "$stamp"
echo "windows-deps: prefix ready in $prefix" >&2
