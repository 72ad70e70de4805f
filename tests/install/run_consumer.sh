#!/usr/bin/env bash
# Installs the loader library from the build into a scratch prefix, then
# builds a small program against that prefix alone, once through
# find_package(zentrova_model3ds) and once through pkg-config, and has each
# load a .3ds file.
#   run_consumer.sh BUILD_DIR CONSUMER_SOURCE FIXTURE CXX GENERATOR
set -euo pipefail
build=$1 source=$2 fixture=$3 cxx=$4 generator=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" --component model3ds-dev >"$work/install.log" ||
  { cat "$work/install.log"; fail "install of the model3ds-dev component"; }
[ ! -e "$prefix/bin" ] || fail "the library component installed programs"

# The public headers stand alone and sit under include/zentrova only: each
# includes the others as <zentrova/...> (an installed file), and every other
# include is a standard C++ header (no engine, SDL or GL header).
top=$(ls "$prefix/include")
[ "$top" = zentrova ] || fail "include/ holds '${top//$'\n'/ }', not only zentrova/"
headers=$(cd "$prefix/include" && find zentrova -name '*.h' | sort)
for h in $headers; do
  while read -r inc; do
    case "$inc" in
      \<zentrova/*\>) f=${inc#<}; f=${f%>}; [ -f "$prefix/include/$f" ] || fail "$h includes $inc, which is not installed" ;;
      \"*\") fail "$h includes $inc: installed headers include each other as <zentrova/...>" ;;
      \<*\>) case "$inc" in *.h\> | */*) fail "$h includes $inc, not a standard C++ header" ;; esac ;;
    esac
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"][^>"]*[>"]).*/\1/p' "$prefix/include/$h")
done
echo "installed headers: $(echo $headers)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

expected=$("$build/bin/model3ds-info" "$fixture" | awk '/^meshes /{m=$2} /^materials /{t=$2} /^nodes /{n=$2} END {print m, t, n}')
check() {
  local out
  out=$("$1" "$fixture") || fail "$2: the consumer could not load $fixture"
  echo "$2: $out"
  read -r _ meshes _ faces _ materials _ nodes <<<"$out"
  [ "$meshes $materials $nodes" = "$expected" ] ||
    fail "$2: read meshes/materials/nodes $meshes $materials $nodes, model3ds-info reads $expected"
  [ "$faces" -gt 0 ] || fail "$2: no faces"
}

# CMake package, with nothing of the project's build on the search path.
cmake -S "$source" -B "$work/cmake-build" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DMODEL3DS_VERSION="$version" >"$work/configure.log" ||
  { cat "$work/configure.log"; fail "configure against the installed package"; }
cmake --build "$work/cmake-build" >"$work/build.log" || { cat "$work/build.log"; fail "build against the package"; }
check "$work/cmake-build/model3ds_consumer" "find_package"

# pkg-config.
pc=$(find "$prefix" -name zentrova_model3ds.pc)
[ -n "$pc" ] || fail "no zentrova_model3ds.pc installed"
PKG_CONFIG_PATH=$(dirname "$pc")
export PKG_CONFIG_PATH PKG_CONFIG_LIBDIR=$PKG_CONFIG_PATH
pc_version=$(pkg-config --modversion zentrova_model3ds)
[ "$pc_version" = "$version" ] || fail "zentrova_model3ds.pc says version $pc_version, the build is $version"
flags=$(pkg-config --cflags --libs zentrova_model3ds)
# shellcheck disable=SC2086
"$cxx" "$source/main.cpp" $flags -o "$work/pc-consumer" || fail "build with pkg-config flags: $flags"
check "$work/pc-consumer" "pkg-config"
