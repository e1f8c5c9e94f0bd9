#!/usr/bin/env bash
# Builds everything and runs the whole test suite: the optimised build, every
# test again under AddressSanitizer and UndefinedBehaviorSanitizer (the window
# on Qt's offscreen platform in both, and on a private X server with a window
# manager), and a short run of every fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh test
# The window's tests on a real X server fail, rather than skip, without one.
export KELVANE_REQUIRE_X=1
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DKELVANE_WITH_WINDOW=ON -DKELVANE_WITH_TESTS=ON -DKELVANE_WITH_BENCH=ON
cmake --build build -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Sanitize \
      -DKELVANE_WITH_WINDOW=ON -DKELVANE_WITH_TESTS=ON -DKELVANE_WITH_BENCH=OFF
cmake --build build-sanitize -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

bash tools/fuzz.sh
echo "All tests passed."
