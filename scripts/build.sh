#!/usr/bin/env bash
# Configures and builds the project in build/ (RelWithDebInfo). Extra
# arguments go to CMake's configure step, e.g. -DZENTROVA_FRAME_LOG=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/bootstrap.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build
