#!/usr/bin/env bash
# Cross-builds the show for 64-bit Windows on Debian and packs it:
#   build-windows/zentrova-<version>-win64.zip
# holding zentrova.exe, zentrova-capture.exe, model3ds-info.exe, music/,
# textures/, README and LICENSE. The static libraries come from Debian's source packages and are
# built once into build-windows/deps/prefix. The music and textures are the
# native build's generated ones (build/bin), made first when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-windows
prefix=$out/deps/prefix

packages=(
  # cross compiler (posix threads), libjpeg-turbo's SIMD code, source packages
  g++-mingw-w64-x86-64-posix nasm dpkg-dev
  # the cross build's googletest sources, and wine to run what it builds
  googletest wine wine64
  # the end-to-end run under wine: X server, windows, input, captures
  xvfb xauth xdotool x11-utils x11-apps ffmpeg
)
./scripts/install-packages.sh build-windows "${packages[@]}"

# The generated music and textures, from the native build.
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build --target zentrova_assets >/dev/null

echo "== Windows dependencies (static, from Debian's sources)"
./scripts/windows-deps.sh "$prefix"
cat "$prefix/versions.txt"

echo "== Windows build (mingw-w64)"
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DZENTROVA_WINDOWS_PREFIX="$prefix" \
  -DZENTROVA_BUILD_BENCH=OFF >/dev/null
cmake --build "$out"

# The zip: one folder, unpacked and double-clicked, plays the show.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")
name=zentrova-$version-win64
stage=$out/package/$name
rm -rf "$out/package" "$out/$name.zip"
mkdir -p "$stage"
cp "$out/bin/zentrova.exe" "$out/bin/zentrova-capture.exe" "$out/bin/model3ds-info.exe" "$stage/"
x86_64-w64-mingw32-strip "$stage"/*.exe
cp -r build/bin/music build/bin/textures "$stage/"
for doc in README.md NEWS.md LICENSE; do
  [ -f "$doc" ] && cp "$doc" "$stage/"
done
# The guide beside the README, whose links lead into it.
mkdir -p "$stage/docs"
cp docs/*.md docs/*.png docs/*.webp "$stage/docs/"
(cd "$out/package" && cmake -E tar cf "$out/$name.zip" --format=zip "$name")
echo "build-windows: $out/$name.zip"
