#!/usr/bin/env bash
# Builds the show and plays it, with no more than that needs: the packages of
# `bootstrap.sh play`, and only the player and its generated music and
# textures (a fresh build/ is configured without tests and benchmarks). The
# player reads music/ and textures/ from build/bin, where the build puts them.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/bootstrap.sh play
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZENTROVA_BUILD_TESTS=OFF -DZENTROVA_BUILD_BENCH=OFF >/dev/null
fi
cmake --build build --target zentrova zentrova_assets
cd build/bin
exec ./zentrova "$@"
