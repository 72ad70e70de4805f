#!/usr/bin/env bash
# Installs the npm packages of this folder (exact versions from
# package-lock.json, from the npm registry by name) into DEST/node_modules,
# DEST being a folder of the build tree. Does nothing when DEST already holds
# this lock file's install.
#
#   tools/gltf-check/install.sh DEST
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dest=${1:?usage: install.sh DEST}
mkdir -p "$dest"
if [ -d "$dest/node_modules" ] && cmp -s "$here/package-lock.json" "$dest/package-lock.json"; then
  exit 0
fi
command -v npm >/dev/null || { echo "gltf-check: npm is missing (scripts/bootstrap.sh installs it)" >&2; exit 1; }
cp "$here/package.json" "$here/package-lock.json" "$here/validate.mjs" "$dest/"
cd "$dest"
npm ci --no-audit --no-fund --loglevel=error >/dev/null
