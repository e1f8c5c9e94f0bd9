#!/usr/bin/env bash
# tools/fuzz.sh must fail when a fuzzer crashes, and keep the input that did it;
# it must fail too when a fuzzer leaves a file in its temporary folder; without
# either it must succeed. A target that aborts on one marker and writes a file
# on another stands in for a faulty reader.
# Usage: fuzz_script_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1
work=$2
rm -rf "$work"
mkdir -p "$work/corpus/planted"
export KELVANE_FUZZ_BUILD=$work

printf 'harmless' > "$work/corpus/planted/harmless"
if ! bash "$source_dir/tools/fuzz.sh" 2 planted > "$work/quiet.out" 2>&1; then
  cat "$work/quiet.out"
  echo "FAIL: fuzz.sh failed although nothing crashed" >&2
  exit 1
fi
grep -q 'Fuzzing found nothing' "$work/quiet.out"

printf 'KELVANE-PLANTED-CRASH' > "$work/corpus/planted/crash"
status=0
bash "$source_dir/tools/fuzz.sh" 2 planted > "$work/crash.out" 2>&1 || status=$?
cat "$work/crash.out"
if [ "$status" -eq 0 ]; then
  echo "FAIL: fuzz.sh succeeded although the fuzzer crashed" >&2
  exit 1
fi
if grep -q 'Fuzzing found nothing' "$work/crash.out"; then
  echo "FAIL: fuzz.sh reported nothing found after a crash" >&2
  exit 1
fi
if ! grep -l 'KELVANE-PLANTED-CRASH' "$work"/artifacts/planted-* > /dev/null 2>&1; then
  echo "FAIL: the crashing input was not kept in $work/artifacts" >&2
  exit 1
fi

rm "$work/corpus/planted/crash"
printf 'KELVANE-PLANTED-LITTER' > "$work/corpus/planted/litter"
status=0
bash "$source_dir/tools/fuzz.sh" 2 planted > "$work/litter.out" 2>&1 || status=$?
cat "$work/litter.out"
if [ "$status" -eq 0 ] || ! grep -q 'left files in its temporary folder' "$work/litter.out"; then
  echo "FAIL: fuzz.sh did not fail on a file left in the temporary folder" >&2
  exit 1
fi
echo "fuzz.sh fails on a crash and keeps the input, and fails on a file left behind."
