#!/usr/bin/env bash
# Tests the web build (scripts/build-web.sh makes build-web/site) in headless
# Chromium: the site served on 127.0.0.1, driven through WebDriver
# (tests/web/test_web.py). Its ?at=T frames are compared with the native
# build's zentrova-capture --renderer=shader, so the native build (build/)
# comes first. Extra arguments pick tests by name (unittest -k).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(chromium chromium-driver python3-selenium python3-pil)
./scripts/install-packages.sh test-web "${packages[@]}"

[ -f build-web/site/index.html ] || ./scripts/build-web.sh
cmake --build build --target zentrova-capture zentrova_assets >/dev/null

echo "== web page in headless Chromium (SwiftShader)"
start=$(date +%s)
/usr/bin/python3 tests/web/test_web.py --site build-web/site --capture build/bin/zentrova-capture \
  --data-dir build/bin "$@"
echo "test-web: $(( $(date +%s) - start )) s"
