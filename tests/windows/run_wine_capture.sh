#!/usr/bin/env bash
# The Windows capture tool against the Linux one: zentrova-capture.exe from
# the zip, under wine on an X server of its own (its GL context is a hidden
# window's; wine's GL is Mesa's, as on Linux), draws the still pictures at
# demo times 2, 16.7, 41.3, 60 and 73.5 with each renderer; the Linux tool
# draws the same ones; frame_diff compares the PNG pixels: equal for the
# classic renderer, within the two renderers' tolerance for the shader one.
#   run_wine_capture.sh ZIP LINUX_CAPTURE FRAME_DIFF DATA_DIR
# DATA_DIR holds the Linux tool's music/ and textures/ (the zip carries the
# same files). WINEPREFIX must name an initialised prefix.
set -uo pipefail
zip=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
linux_capture=$2
frame_diff=$3
data_dir=$4
. "$(dirname "$0")/../support/e2e_lib.sh"
: "${WINEPREFIX:?WINEPREFIX must name an initialised wine prefix}"
export WINEDEBUG=-all
wine_cleanup() { wineserver -k 2>/dev/null; e2e_cleanup; }
trap wine_cleanup EXIT

times=(2 16.7 41.3 60 73.5)
renderers=(classic shader)

mkdir -p "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
dir=$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d | head -1)
[ -f "$dir/zentrova-capture.exe" ] || fail "no zentrova-capture.exe in $zip"

start_xvfb
cd "$dir"
status=0
for renderer in "${renderers[@]}"; do
  for t in "${times[@]}"; do
    win=$work/win-$renderer-$t linux=$work/linux-$renderer-$t
    timeout 600 wine ./zentrova-capture.exe --renderer "$renderer" --at "$t" --frames "$win" \
      >"$work/out" 2>"$work/err" </dev/null || fail "zentrova-capture.exe --renderer $renderer --at $t failed"
    # The summary names the renderer that drew (a fall-back would name classic).
    grep -q ", $renderer renderer," "$work/err" ||
      fail "zentrova-capture.exe --renderer $renderer: another renderer drew: $(tail -1 "$work/err")"
    "$linux_capture" --data-dir "$data_dir" --renderer "$renderer" --at "$t" --frames "$linux" \
      >"$work/out" 2>"$work/err" </dev/null || fail "zentrova-capture --renderer $renderer --at $t failed"
    a=$(ls "$win"/*.png 2>/dev/null) b=$(ls "$linux"/*.png 2>/dev/null)
    [ "$(echo "$a" | wc -w)" -eq 1 ] && [ "$(echo "$b" | wc -w)" -eq 1 ] ||
      fail "--at $t: not one picture each (Windows: $a; Linux: $b)"
    [ "$(basename "$a")" = "$(basename "$b")" ] || fail "--at $t: Windows drew $(basename "$a"), Linux $(basename "$b")"
    mode=renderers
    [ "$renderer" = classic ] && mode=exact
    if verdict=$("$frame_diff" "$mode" "$a" "$b"); then
      echo "capture $renderer at $t ($(basename "$a")): $verdict"
    else
      echo "FAIL: capture $renderer at $t, Windows against Linux ($mode): $verdict" >&2
      status=1
    fi
  done
done
exit $status
