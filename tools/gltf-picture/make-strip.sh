#!/usr/bin/env bash
# Draws a converted model's animation as a strip of FRAMES pictures with
# three.js in headless Chromium (Debian's chromium; three from npm at the
# version package-lock.json names, installed into the build tree).
#
#   tools/gltf-picture/make-strip.sh MODEL.glb OUT.png [FRAMES] [BUILD]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
model=${1:?usage: make-strip.sh MODEL.glb OUT.png [FRAMES] [BUILD]}
out=${2:?usage: make-strip.sh MODEL.glb OUT.png [FRAMES] [BUILD]}
frames=${3:-6}
build=${4:-$here/../../build}
dest=$build/gltf-picture
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
if ! [ -d "$dest/node_modules/three" ] || ! cmp -s "$here/package-lock.json" "$dest/package-lock.json"; then
  cp "$here/package.json" "$here/package-lock.json" "$dest/"
  (cd "$dest" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
cp "$here/strip.html" "$dest/"
cp "$model" "$dest/model.glb"
width=$((frames * 220))
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
rm -f "$out"
# The first start of a fresh profile can end before the page has drawn: try again.
for attempt in 1 2 3; do
  chromium --headless=new --no-sandbox --disable-gpu --enable-unsafe-swiftshader --use-angle=swiftshader \
    --allow-file-access-from-files --user-data-dir="$profile" --hide-scrollbars \
    --virtual-time-budget=20000 --window-size=$width,260 --screenshot="$out" \
    "file://$dest/strip.html?model=model.glb&frames=$frames&width=$width&height=260" 2>"$profile/chromium.log" || true
  [ -s "$out" ] && break
done
[ -s "$out" ] || { tail -n 5 "$profile/chromium.log" >&2; echo "make-strip: chromium drew nothing" >&2; exit 1; }
echo "make-strip: $out"
