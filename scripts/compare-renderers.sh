#!/usr/bin/env bash
# Draws the frames at the given demo times with both renderers and writes,
# for each time T, OUT_DIR/renderers-<T>s.png: classic | shader | their
# difference times 16 (black where they agree).
#   scripts/compare-renderers.sh OUT_DIR T...
# Needs the native build (build/bin/zentrova-capture) and ffmpeg.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 2 ] || { echo "usage: compare-renderers.sh OUT_DIR T..." >&2; exit 2; }
out=$1; shift
capture=build/bin/zentrova-capture
[ -x "$capture" ] || { echo "compare-renderers: build $capture first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
for t in "$@"; do
  for r in classic shader; do
    "$capture" --data-dir build/bin --renderer "$r" --at "$t" --frames "$work/$r-$t" >"$work/log" 2>&1 ||
      { cat "$work/log" >&2; exit 1; }
  done
  ffmpeg -v error -y -i "$work"/classic-"$t"/*.png -i "$work"/shader-"$t"/*.png -filter_complex \
    "[0]split[a][c];[1]split[b][d];[c][d]blend=all_mode=difference,lutrgb=r='min(val*16,255)':g='min(val*16,255)':b='min(val*16,255)'[x];[a][b][x]hstack=inputs=3" \
    "$out/renderers-${t}s.png"
  echo "$out/renderers-${t}s.png"
done
