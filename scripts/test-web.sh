#!/usr/bin/env bash
# Tests the web build (scripts/build-web.sh makes build-web/site) in headless
# Chromium: the site served on 127.0.0.1, driven through WebDriver
# (tests/web/test_web.py). Its ?at=T frames are compared with the native
# build's zentrova-capture --renderer=shader, so the native build (build/)
# comes first. Extra arguments pick tests by name (unittest -k).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(chromium chromium-driver python3-selenium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "test-web: installing ${missing[*]}" >&2
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

[ -f build-web/site/index.html ] || ./scripts/build-web.sh
cmake --build build --target zentrova-capture zentrova_assets >/dev/null

echo "== web page in headless Chromium (SwiftShader)"
start=$(date +%s)
/usr/bin/python3 tests/web/test_web.py --site build-web/site --capture build/bin/zentrova-capture \
  --data-dir build/bin "$@"
echo "test-web: $(( $(date +%s) - start )) s"
