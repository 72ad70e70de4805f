#!/usr/bin/env bash
# Tests the Windows build (scripts/build-windows.sh makes it) under wine: the
# unit tests through ctest (wine is the cross build's test emulator), then the
# zip's real programs on an X server (tests/windows/run_wine_show.sh), then
# its capture tool's pictures against the Linux tool's
# (tests/windows/run_wine_capture.sh; the native build in build/ is brought
# up to date for it).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build-windows
jobs=$(nproc)

# A wine prefix of our own, made once (about 15 s).
export WINEPREFIX=$out/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== wine prefix"
  wineboot --init >/dev/null 2>&1
  wineserver -w
fi
# One wine server for the whole run keeps each program's start short. Its
# helper processes (services, explorer, ...) are started here, detached from
# every pipe: started by a test, they would inherit ctest's pipe and keep it
# open, and ctest would wait for them until its timeout.
wineserver -p 60 2>/dev/null || true  # (already running: keep it)
wine cmd /c exit </dev/null >/dev/null 2>&1

echo "== Windows unit tests under wine"
(cd "$out" && ctest --output-on-failure -j "$jobs" --timeout 600)

# The end-to-end run starts a server of its own, on its own X display.
wineserver -k 2>/dev/null || true
wineserver -w

echo "== Windows end to end under wine"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")
tests/windows/run_wine_show.sh "$out/zentrova-$version-win64.zip" "$@"

echo "== Windows capture against Linux under wine"
cmake --build build --target zentrova-capture frame_diff zentrova_assets >/dev/null
tests/windows/run_wine_capture.sh "$out/zentrova-$version-win64.zip" "$PWD/build/bin/zentrova-capture" \
  "$PWD/build/tests/tools/frame_diff" "$PWD/build/bin"
