#!/usr/bin/env bash
# Builds the show for web browsers (WebAssembly, WebGL 2, Web Audio) with
# Debian's emscripten and writes a static site:
#   build-web/site/   index.html, page.js, page.css, zentrova.js,
#                     zentrova.wasm, music/, textures/
# Any static web server serves it, e.g.
#   python3 -m http.server --bind 127.0.0.1 --directory build-web/site 8000
# Ogg, Vorbis and libjpeg-turbo come from Debian's source packages, built
# once into build-web/deps/prefix. The music and textures are the native
# build's generated ones (build/bin), made first when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
prefix=$out/deps/prefix
site=$out/site

packages=(
  # the compiler (emscripten 3.1.6 with its prebuilt system libraries, node)
  emscripten
  # source packages, and the native build that makes the music and textures
  dpkg-dev cmake ninja-build
)
./scripts/install-packages.sh build-web "${packages[@]}"
# Debian's emscripten runs on the system's node and its own library cache.
export NODE_PATH=/usr/share/nodejs
unset EM_CACHE

# The generated music and textures, from the native build.
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build --target zentrova_assets >/dev/null

echo "== web dependencies (WebAssembly, from Debian's sources)"
./scripts/web-deps.sh "$prefix"
cat "$prefix/versions.txt"

echo "== web build (emscripten $(emcc -dumpversion 2>/dev/null || echo '?'))"
emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTROVA_WEB_PREFIX="$prefix" \
  -Wno-dev >/dev/null
cmake --build "$out" --target zentrova_web

# The site: the page, the program, and the show's files beside them.
rm -rf "$site"
mkdir -p "$site"
cp web/index.html web/page.js web/page.css "$out/bin/zentrova.js" "$out/bin/zentrova.wasm" "$site/"
cp -r build/bin/music build/bin/textures "$site/"
echo "build-web: $site"
(cd "$site" && find . -type f | sort | while read -r f; do
  printf '  %-28s %9d bytes, %9d gzip -9\n' "${f#./}" "$(stat -c %s "$f")" "$(gzip -9c "$f" | wc -c)"
done | awk '{ print; bytes += $2; packed += $4 }
  END { printf "  %-28s %9d bytes, %9d gzip -9\n", "(all)", bytes, packed }')
