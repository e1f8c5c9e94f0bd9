#!/usr/bin/env bash
# Builds everything and runs the whole test suite: the optimised build, the
# engine and file tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and a short run of every fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh test
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DKELVANE_WITH_WINDOW=ON -DKELVANE_WITH_TESTS=ON -DKELVANE_WITH_BENCH=ON
cmake --build build -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Sanitize \
      -DKELVANE_WITH_WINDOW=OFF -DKELVANE_WITH_BENCH=OFF
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

if [ -x tools/fuzz.sh ]; then
  bash tools/fuzz.sh
fi
echo "All tests passed."
