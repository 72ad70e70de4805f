#!/usr/bin/env bash
# Builds the static libraries the web build links (Ogg, Vorbis,
# libjpeg-turbo) as WebAssembly with emscripten, from Debian's own source
# packages with Debian's patches applied, into PREFIX. Runs once: a finished
# prefix carries a stamp naming the source versions and is reused as it is.
#
#   scripts/web-deps.sh PREFIX
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:?usage: web-deps.sh PREFIX}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
work=$(dirname "$prefix")/src
stamp=$prefix/.complete
packages=(libogg libvorbis libjpeg-turbo)

if [ -f "$stamp" ]; then
  exit 0
fi

log_name=web-deps
. "$root/scripts/debian-sources.sh"
fetch_debian_sources "$work" "${packages[@]}"

jobs=$(nproc)
# emcmake supplies emscripten's toolchain file. CMake's type-size checks
# cannot read emscripten's objects; the sizes are given instead (wasm32:
# 2-byte short, 4-byte int, long and size_t, 8-byte long long).
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -Wno-dev)
[ -n "${CMAKE_C_COMPILER_LAUNCHER:-}" ] && common+=(-DCMAKE_C_COMPILER_LAUNCHER="$CMAKE_C_COMPILER_LAUNCHER")

build() {  # build NAME [cmake options...]
  local name=$1; shift
  echo "web-deps: building $name" >&2
  rm -rf "$work/build-$name"
  emcmake cmake -S "${srcdir[$name]}" -B "$work/build-$name" "${common[@]}" "$@" >"$work/build-$name.log" 2>&1 ||
    { tail -n 40 "$work/build-$name.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j "$jobs" >>"$work/build-$name.log" 2>&1 &&
  cmake --install "$work/build-$name" >>"$work/build-$name.log" 2>&1 ||
    { tail -n 40 "$work/build-$name.log" >&2; exit 1; }
}

build libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF -DINT16_SIZE=2 -DUINT16_SIZE=2 -DU_INT16_SIZE=2 \
  -DINT32_SIZE=4 -DUINT32_SIZE=4 -DU_INT32_SIZE=4 -DINT64_SIZE=8 -DSHORT_SIZE=2 -DINT_SIZE=4 -DLONG_SIZE=4 \
  -DLONG_LONG_SIZE=8
build libvorbis -DOGG_ROOT="$prefix" -DBUILD_TESTING=OFF
build libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF \
  -DSIZE_T=4 -DUNSIGNED_LONG=4 -DCMAKE_SYSTEM_PROCESSOR=wasm32

sort -u "$work/versions.tmp" >"$prefix/versions.txt"; rm -f "$work/versions.tmp"
touch "$stamp"
echo "web-deps: prefix ready in $prefix" >&2
