#!/usr/bin/env bash
# Runs every reader under libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer,
# seeded from the picture corpus, for a while each (60 seconds unless given:
# tools/fuzz.sh SECONDS). Fails on any crash, leak, hang (10 s) or use of more
# than 2 GB; the input that did it is left in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
testdata=$(cd ../shared/testdata 2>/dev/null && pwd || true)

CC=clang CXX=clang++ cmake -S fuzz -B build-fuzz -G Ninja > /dev/null
cmake --build build-fuzz -j "$(nproc)"
mkdir -p build-fuzz/artifacts

seed() {  # seed FORMAT PATTERN...: copies the corpus files matching into FORMAT's corpus
  local format=$1; shift
  mkdir -p "build-fuzz/corpus/$format"
  [ -n "$testdata" ] || return 0
  find "$testdata" -type f \( "$@" \) -exec cp -n {} "build-fuzz/corpus/$format/" \;
}
seed bmp -iname '*.bmp'
seed pcx -iname '*.pcx'
seed jpeg -iname '*.jpg' -o -iname '*.jpeg'

for format in bmp pcx jpeg; do
  echo "Fuzzing the $format reader for $seconds seconds"
  "build-fuzz/${format}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$format-" \
      "build-fuzz/corpus/$format" 2>&1 | grep -E '^(stat::number_of_executed_units|==|SUMMARY|Test unit written)|ERROR' || true
  test "${PIPESTATUS[0]}" -eq 0
done
echo "Fuzzing found nothing."
