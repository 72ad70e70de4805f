#!/usr/bin/env bash
# Tests the web build (scripts/build-web.sh makes build-web/site) in three
# browser engines, served on 127.0.0.1: headless Chromium
# (tests/web/test_web.py: the page's whole behaviour; tests/web/test_engines.py:
# the tour with the picture and the sound taken away, a phone's screen, the
# site offline), Firefox and WebKit under an Xvfb display and a PulseAudio
# server of the tests' own (the tour, WebKit in a phone-sized window), then
# the page's audit (scripts/audit-web.sh). The ?at=T frames are compared
# with the native build's zentrova-capture --renderer=shader, so the native
# build (build/) comes first. Extra arguments pick tests by name (unittest
# -k) and skip the audit.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(chromium chromium-driver python3-selenium python3-pil python3-websocket
  firefox-esr webkit2gtk-driver xvfb pulseaudio)
./scripts/install-packages.sh test-web "${packages[@]}"

[ -f build-web/site/index.html ] || ./scripts/build-web.sh
cmake --build build --target zentrova-capture zentrova_assets >/dev/null

start=$(date +%s)
echo "== web page in headless Chromium (SwiftShader)"
/usr/bin/python3 tests/web/test_web.py --site build-web/site --capture build/bin/zentrova-capture \
  --data-dir build/bin "$@"
echo "test-web: Chromium's page tests $(( $(date +%s) - start )) s"

step=$(date +%s)
echo "== web page in Chromium, Firefox and WebKit; phones; offline"
/usr/bin/python3 tests/web/test_engines.py --site build-web/site --capture build/bin/zentrova-capture \
  --data-dir build/bin "$@"
echo "test-web: the engines, phones and offline $(( $(date +%s) - step )) s"

if [ $# -eq 0 ]; then
  step=$(date +%s)
  ./scripts/audit-web.sh build-web/site
  echo "test-web: the audit $(( $(date +%s) - step )) s"
fi
echo "test-web: $(( $(date +%s) - start )) s"
