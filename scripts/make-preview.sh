#!/usr/bin/env bash
# Makes the front page's pictures from the show itself with zentrova-capture:
#   docs/preview.webp   an animated WebP of a few seconds of the show that loops
#   docs/show-*.png     the strip of stills (256-colour PNGs)
# Run it again whenever the show's picture changes and commit what it wrote;
# the README states the preview's size in bytes, and the docs_preview test
# checks the committed files against what this script makes.
#
#   make-preview.sh [--build DIR] [--out DIR]   (defaults: build, docs)
#   make-preview.sh --print-settings            the preview's size, rate and frame count
#
# Needs a configured build (./scripts/build.sh), whose capture tool and
# generated music and textures it builds, and Debian's python3 with
# python3-pil (which encodes WebP through libwebp).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# The preview: demo seconds FROM to TO (the ribbons shrinking away, the red
# flash that brings them back blown up), SIZE, FPS frames a second, and
# WebP's lossy QUALITY (0 to 100): about 460 KB, small enough for a front page.
from=38.5 to=42.0 size=400x300 fps=12 quality=45
# The stills: demo second and file name, at SIZE.
stills=(
  "19 show-19s-flowers-ribbons.png"
  "40.8 show-40s-red-flash.png"
  "45 show-45s-glow-ring.png"
  "70 show-70s-closing-picture.png"
)
# Frames written between FROM and TO: the first at or after FROM, the last at
# or before TO (as zentrova-capture counts them).
frames=$(awk -v a="$from" -v b="$to" -v f="$fps" \
  'function ceil(x) { return x == int(x) ? x : int(x) + 1 } BEGIN { print int(b * f) - ceil(a * f) + 1 }')

build=$root/build out=$root/docs
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --out) mkdir -p "$2"; out=$(cd "$2" && pwd); shift 2 ;;
    --print-settings) echo "size=$size fps=$fps frames=$frames from=$from to=$to"; exit 0 ;;
    -h | --help) sed -n '2,16s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "make-preview.sh: unknown argument '$1' (try --help)" >&2; exit 2 ;;
  esac
done

python=""
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import PIL.WebPImagePlugin, PIL.features, sys; sys.exit(not PIL.features.check("webp_anim"))' \
    2>/dev/null; then
    python=$candidate
    break
  fi
done
[ -n "$python" ] || { echo "make-preview.sh: needs python3 with Pillow's WebP support (Debian package python3-pil)" >&2; exit 1; }
[ -f "$build/CMakeCache.txt" ] ||
  { echo "make-preview.sh: no configured build in $build (run ./scripts/build.sh first)" >&2; exit 1; }
cmake --build "$build" --target zentrova-capture zentrova_assets >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
capture() { "$build/bin/zentrova-capture" --data-dir "$build/bin" --size "$size" "$@" >/dev/null; }

capture --fps "$fps" --from "$from" --to "$to" --frames "$work/preview"
"$python" "$root/scripts/preview_images.py" webp "$work/preview" "$fps" "$quality" "$out/preview.webp"
for still in "${stills[@]}"; do
  read -r at name <<<"$still"
  capture --at "$at" --frames "$work/still"
  "$python" "$root/scripts/preview_images.py" still "$work/still"/*.png "$out/$name"
  rm -rf "$work/still"
done
echo "make-preview: $out/preview.webp, $(stat -c %s "$out/preview.webp") bytes, $frames frames of $size at $fps fps"
