#!/usr/bin/env bash
# Builds and runs every test: the normal build, then the same tests built
# with AddressSanitizer and UndefinedBehaviorSanitizer, a short fuzzing run,
# the web build in headless Chromium, and the Windows build under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/bootstrap.sh test
jobs=$(nproc)

echo "== build (RelWithDebInfo)"
# Tests and benchmarks on, whatever an earlier ./scripts/play.sh configured.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZENTROVA_BUILD_TESTS=ON -DZENTROVA_BUILD_BENCH=ON >/dev/null
cmake --build build
echo "== tests"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 900)

echo "== build (AddressSanitizer + UndefinedBehaviorSanitizer)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZENTROVA_SANITIZE=ON \
  -DZENTROVA_BUILD_TESTS=ON -DZENTROVA_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan
echo "== tests under the sanitizers"
# Mesa's own allocations are not ours to fix: the suppression file names only
# the driver's libraries, never project code.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j "$jobs" --timeout 1800 -LE 'peer|bench')

echo "== fuzzing, short run (clang: libFuzzer + ASan + UBSan)"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTROVA_BUILD_FUZZERS=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZENTROVA_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz  # the default target, which must build in this configuration too
cmake --build build-fuzz --target fuzzers
(cd build-fuzz && ctest --output-on-failure -L fuzz)

echo "== web: WebAssembly build, the page in headless Chromium"
./scripts/build-web.sh
./scripts/test-web.sh

echo "== Windows: cross build (mingw-w64), its unit tests and the zip's programs under wine"
./scripts/build-windows.sh
./scripts/test-windows.sh
