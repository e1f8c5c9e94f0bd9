#!/usr/bin/env bash
# Runs the readers and the JPEG writer under libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer, seeded from the repository's picture corpus
# (tests/data) and from every input kept from earlier findings
# (fuzz/regressions/TARGET/), for a while each:
#   tools/fuzz.sh [SECONDS [TARGET...]]    60 seconds; targets bmp pcx jpeg png webp gif
#                                          tiff heif metadata colour xmp jpeg_writer
# Fails on any crash, leak, hang (10 s), use of more than 2 GB or file left in
# the fuzzer's temporary folder (TMPDIR), after the other targets have had
# their turn. The input that did it is kept in the build
# folder's artifacts/ (KELVANE_FUZZ_BUILD, or build-fuzz); copy it into
# fuzz/regressions/TARGET/, where the test suite loads every file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
targets=("${@:2}")
[ ${#targets[@]} -gt 0 ] || targets=(bmp pcx jpeg png webp gif tiff heif metadata colour xmp jpeg_writer)
build=${KELVANE_FUZZ_BUILD:-$root/build-fuzz}

CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$build" -G Ninja > /dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/%/_fuzz}"
mkdir -p "$build/artifacts"

# seed TARGET PATTERN...: the corpus files matching, and the kept inputs.
seed() {
  local target=$1; shift
  local corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  if [ $# -gt 0 ]; then
    find "$root/tests/data" -type f \( "$@" \) -exec cp -n {} "$corpus/" \;
  fi
  if [ -d "$root/fuzz/regressions/$target" ]; then
    find "$root/fuzz/regressions/$target" -type f -exec cp -n {} "$corpus/" \;
  fi
}

failed=()
for target in "${targets[@]}"; do
  case $target in
    bmp) seed bmp -iname '*.bmp' ;;
    pcx) seed pcx -iname '*.pcx' ;;
    png) seed png -iname '*.png' ;;
    webp) seed webp -iname '*.webp' ;;
    gif) seed gif -iname '*.gif' ;;
    tiff) seed tiff -iname '*.tif' -o -iname '*.tiff' ;;
    heif) seed heif -iname '*.heic' -o -iname '*.heif' -o -iname '*.avif' ;;
    jpeg | metadata) seed "$target" -iname '*.jpg' -o -iname '*.jpeg' ;;
    *) seed "$target" ;;
  esac
  # A target's words, where fuzz/TARGET.dict lists them.
  dict=()
  [ -f "$root/fuzz/$target.dict" ] && dict=(-dict="$root/fuzz/$target.dict")
  echo "Fuzzing $target for $seconds seconds"
  log="$build/$target.log"
  # A temporary folder of the fuzzer's own, which it must leave empty.
  scratch="$build/tmp/$target"
  rm -rf "$scratch"
  mkdir -p "$scratch"
  status=0
  # Leaks inside the decoding libraries are left out of the reports.
  TMPDIR=$scratch LSAN_OPTIONS=suppressions=$root/fuzz/lsan_suppressions.txt \
      "$build/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "${dict[@]}" \
      "$build/corpus/$target" > "$log" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|==|SUMMARY|Test unit written)|ERROR' "$log" || true
  if [ "$status" -ne 0 ]; then
    echo "Fuzzing $target failed with status $status; its log: $log" >&2
    failed+=("$target")
  elif [ -n "$(ls -A "$scratch")" ]; then
    echo "Fuzzing $target left files in its temporary folder $scratch:" >&2
    ls -A "$scratch" >&2
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]}. The inputs are kept in $build/artifacts/:" >&2
  ls -l "$build/artifacts" >&2
  echo "Copy each into fuzz/regressions/TARGET/ so that the test suite keeps loading it." >&2
  exit 1
fi
echo "Fuzzing found nothing."
