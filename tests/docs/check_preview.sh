#!/usr/bin/env bash
# Makes the front page's pictures afresh with scripts/make-preview.sh from
# this build and checks the committed ones against them (check_preview.py).
#   check_preview.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python=""
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import PIL.WebPImagePlugin' 2>/dev/null; then python=$candidate; break; fi
done
[ -n "$python" ] || { echo "FAIL: needs python3 with Pillow (Debian package python3-pil)"; exit 1; }
"$source/scripts/make-preview.sh" --build "$build" --out "$work"
"$python" "$(dirname "$0")/check_preview.py" "$source" "$work" "$("$source/scripts/make-preview.sh" --print-settings)"
