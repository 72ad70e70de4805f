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
# A prefix finished before per-library stamps holds the first four.
if [ -f "$stamp" ] && [ ! -s "$stamp" ]; then
  for p in libogg libvorbis libjpeg-turbo libsdl2; do touch "$prefix/.built-$p"; done
fi

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# apt-get source needs deb-src entries. Where the machine has none, add ones
# derived from its own Debian entries (same URIs, suites, components and key)
# and refresh the lists.
ensure_deb_src() {
  if apt-get source --print-uris -qq libogg >/dev/null 2>&1 &&
     [ -n "$(apt-get source --print-uris -qq libogg 2>/dev/null)" ]; then
    return 0
  fi
  local codename out tmp
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  out=/etc/apt/sources.list.d/zentrova-deb-src.sources
  tmp=$(mktemp)
  # deb822 files: copy each stanza of type deb for this Debian release.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$out" ] || continue
    awk -v codename="$codename" '
      function flush() {
        if (types ~ /(^|[ \t])deb([ \t]|$)/ && uris ~ /debian/ && suites ~ codename) {
          print "Types: deb-src"; print "URIs:" uris; print "Suites:" suites
          print "Components:" comps; if (key != "") print "Signed-By:" key; print ""
        }
        types = uris = suites = comps = key = ""
      }
      /^[ \t]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/      { sub(/^Types:/, "");      types = $0;  next }
      /^URIs:/       { sub(/^URIs:/, "");       uris = $0;   next }
      /^Suites:/     { sub(/^Suites:/, "");     suites = $0; next }
      /^Components:/ { sub(/^Components:/, ""); comps = $0;  next }
      /^Signed-By:/  { sub(/^Signed-By:/, "");  key = $0;    next }
      END { flush() }
    ' "$f" >>"$tmp"
  done
  # One-line files: "deb [opts] URI suite components" becomes "deb-src ...".
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v codename="$codename" '
      $1 == "deb" && $0 ~ /debian/ && $0 ~ codename {
        opts = ""; i = 2
        if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts $i " "; i++ } opts = opts $i " "; i++ }
        line = "deb-src " opts; for (; i <= NF; i++) line = line $i (i < NF ? " " : "")
        print line
      }' "$f" >>"$tmp.list"
  done
  if [ -s "$tmp" ]; then $sudo install -m 644 "$tmp" "$out"; fi
  if [ -s "$tmp.list" ]; then $sudo install -m 644 "$tmp.list" "${out%.sources}.list"; fi
  if [ ! -s "$tmp" ] && [ ! -s "$tmp.list" ]; then
    echo "windows-deps: no Debian entry in /etc/apt to derive a deb-src entry from" >&2
    rm -f "$tmp" "$tmp.list"; exit 1
  fi
  rm -f "$tmp" "$tmp.list"
  echo "windows-deps: added deb-src entries, refreshing the package lists" >&2
  $sudo apt-get update -qq
}

ensure_deb_src
mkdir -p "$work"
cd "$work"

# Fetch and unpack each source package once (dpkg-source applies the patches).
declare -A srcdir
for p in "${packages[@]}"; do
  dsc=$(ls ./${p}_*.dsc 2>/dev/null | head -n1 || true)
  if [ -z "$dsc" ]; then
    # The newest version first; where the mirror lacks it (a security
    # update not mirrored), the next one the package lists name.
    fetched=no
    for v in $(apt-cache showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -rV -u); do
      if apt-get source --download-only -qq "$p=$v" >>"$work/fetch-$p.log" 2>&1; then
        fetched=yes; break
      fi
    done
    [ $fetched = yes ] || { cat "$work/fetch-$p.log" >&2; exit 1; }
    dsc=$(ls ./${p}_*.dsc | head -n1)
  fi
  version=$(basename "$dsc" .dsc); version=${version#${p}_}
  upstream=${version#*:}; upstream=${upstream%-*}
  dir=$p-$upstream
  # (apt-get has checked the files against the signed archive index; the
  # .dsc's own signature needs the uploader's key, which is not installed.)
  [ -d "$dir" ] || dpkg-source -x "$dsc" "$dir" >"$work/unpack-$p.log" 2>&1 ||
    { cat "$work/unpack-$p.log" >&2; exit 1; }
  srcdir[$p]=$work/$dir
  echo "$p $version" >>"$work/versions.tmp"
done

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
