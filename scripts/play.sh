#!/usr/bin/env bash
# Builds the show and plays it. The player reads music/ and textures/ from the
# folder it is started in; the build generates defaults into build/bin.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
cd build/bin
exec ./zentrova "$@"
