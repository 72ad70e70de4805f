#!/usr/bin/env bash
# The web page's audit by a tool no one here wrote: Lighthouse (npm,
# tests/web/audit, exact version in its package-lock.json) run against
# Debian's Chromium (CHROME_PATH; nothing downloads a browser) on the built
# site served on 127.0.0.1. Fails when Accessibility, Best Practices or SEO
# scores below 95; prints those and the Performance score with its paint
# figures. The report is kept in build-web/lighthouse.json.
#
#   scripts/audit-web.sh [SITE]   (default build-web/site)
set -euo pipefail
cd "$(dirname "$0")/.."
site=${1:-build-web/site}
./scripts/install-packages.sh audit-web chromium python3-selenium
# The machines have Node.js with npm; Debian's, where they do not.
command -v npm >/dev/null || ./scripts/install-packages.sh audit-web nodejs npm
if [ ! -x tests/web/audit/node_modules/.bin/lighthouse ]; then
  (cd tests/web/audit && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
fi
[ -f "$site/index.html" ] || { echo "audit-web: no site in $site (scripts/build-web.sh makes it)" >&2; exit 1; }

report=build-web/lighthouse.json
mkdir -p build-web
served=$(mktemp)
/usr/bin/python3 tests/web/serve_site.py "$site" > "$served" &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$served"' EXIT
for _ in $(seq 100); do [ -s "$served" ] && break; sleep 0.1; done
url=$(head -1 "$served")

echo "== Lighthouse $(tests/web/audit/node_modules/.bin/lighthouse --version) on $url (Chromium $(dpkg-query -W -f='${Version}' chromium))"
CHROME_PATH=/usr/bin/chromium tests/web/audit/node_modules/.bin/lighthouse "$url" --quiet \
  --output=json --output-path="$report" \
  --only-categories=performance,accessibility,best-practices,seo \
  --chrome-flags="--headless=new --no-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader --mute-audio"
/usr/bin/python3 - "$report" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
scores = {k: round(100 * (c["score"] or 0)) for k, c in report["categories"].items()}
audits = report["audits"]
for key in ("first-contentful-paint", "largest-contentful-paint", "speed-index", "total-blocking-time",
            "cumulative-layout-shift"):
    print("  %-26s %s" % (key, audits[key]["displayValue"]))
failed = False
for key in ("performance", "accessibility", "best-practices", "seo"):
    low = key != "performance" and scores[key] < 95
    failed |= low
    print("  %-26s %3d%s" % (key, scores[key], "  (below 95)" if low else ""))
    if low:
        for audit in report["categories"][key]["auditRefs"]:
            a = audits[audit["id"]]
            if audit["weight"] > 0 and a["score"] is not None and a["score"] < 1:
                print("      failed: %s: %s" % (a["id"], a["title"]))
sys.exit(1 if failed else 0)
PY
