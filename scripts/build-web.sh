#!/usr/bin/env bash
# Builds the show for web browsers (WebAssembly, WebGL 2, Web Audio) with
# Debian's emscripten and writes a static site:
#   build-web/site/   index.html, page.js, page.css, zentrova.js,
#                     zentrova.wasm, music/, textures/, sw.js, site.json,
#                     manifest.webmanifest, icons; .gz copies of the text
#                     and the program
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
cp web/index.html web/page.js web/page.css web/manifest.webmanifest web/icon-192.png web/icon-512.png \
  "$out/bin/zentrova.js" "$out/bin/zentrova.wasm" "$site/"
cp -r build/bin/music build/bin/textures "$site/"
# The service worker carries the build's version (a hash of the other
# files), so that a new build replaces the copy a browser keeps; site.json
# lists every file with its size (the page's progress bar, the worker's copy).
version=$(cd "$site" && find . -type f | LC_ALL=C sort | xargs sha256sum | sha256sum | cut -c1-16)
sed "s/@SITE_VERSION@/$version/" web/sw.js > "$site/sw.js"
(cd "$site" && find . -type f ! -name site.json | LC_ALL=C sort | sed 's|^\./||' | while read -r f; do
  printf '%s\t%s\n' "$f" "$(stat -c %s "$f")"
done) | python3 -c '
import json, sys
files = dict((path, int(size)) for path, size in (line.rstrip("\n").split("\t") for line in sys.stdin))
json.dump({"version": sys.argv[1], "files": files}, sys.stdout, indent=1)' "$version" > "$site/site.json"
echo "build-web: $site (version $version)"
(cd "$site" && find . -type f | sort | while read -r f; do
  printf '  %-28s %9d bytes, %9d gzip -9\n' "${f#./}" "$(stat -c %s "$f")" "$(gzip -9c "$f" | wc -c)"
done | awk '{ print; bytes += $2; packed += $4 }
  END { printf "  %-28s %9d bytes, %9d gzip -9\n", "(all)", bytes, packed }')
# Compressed copies beside the files that gain from it (the program, the
# page's text), for a server that sends a .gz in place of its file to a
# browser that accepts gzip. The music (Vorbis) and the JPEG textures are
# compressed already.
(cd "$site" && for f in zentrova.wasm zentrova.js index.html page.js page.css sw.js site.json manifest.webmanifest; do
  gzip -9 -n -c "$f" > "$f.gz"
done)
