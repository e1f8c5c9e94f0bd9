#!/usr/bin/env bash
# Holds the built manual pages to the programs:
# - kelvane-batch(1) describes exactly the options `kelvane-batch --help`
#   lists, each with the same value placeholder;
# - the version in both pages' title line is the program's `--version`;
# - each compressed page holds its page, without a file name or time stamp
#   (so that a rebuild gives the same bytes).
# Usage: check_manual.sh KELVANE_BATCH MAN_DIR
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 KELVANE_BATCH MAN_DIR" >&2
  exit 2
fi
batch=$1 mandir=$2
. "$(dirname "$0")/help_options.sh"
help_options "$batch"

. "$(dirname "$0")/../support/failures.sh"

# The tag of every entry of the OPTIONS section (the line after each .TP) as
# it reads on screen: "--width N".
page_entries() {
  awk '/^\.SH / { inside = ($2 == "OPTIONS") ; next }
       inside && tag { print; tag = 0; next }
       inside && /^\.TP/ { tag = 1 }' "$1" |
    sed -E -e 's/^\.[A-Z]+ +//' -e 's/\\%//g' -e 's/\\-/-/g' -e 's/"//g' -e 's/ +/ /g' -e 's/^ //' -e 's/ $//'
}

batch_page=$mandir/kelvane-batch.1
mapfile -t page < <(page_entries "$batch_page")
for entry in "${help_entries[@]}"; do
  grep -qxF -- "$entry" <<<"$(printf '%s\n' "${page[@]}")" ||
    fail "kelvane-batch.1 has no entry '$entry' under OPTIONS (--help lists it)"
done
for entry in "${page[@]}"; do
  grep -qxF -- "$entry" <<<"$(printf '%s\n' "${help_entries[@]}")" ||
    fail "kelvane-batch.1 describes '$entry', which --help does not list"
done

# "kelvane-batch 1.3.0" -> "1.3.0"
version_line=$("$batch" --version)
version=${version_line##* }
[ -n "$version" ] && [ "$version_line" = "kelvane-batch $version" ] ||
  fail "unexpected --version output '$version_line'"
for name in kelvane.1 kelvane-batch.1; do
  th=$(grep -m1 '^\.TH ' "$mandir/$name" || true)
  # .TH TITLE SECTION DATE "SOURCE" "MANUAL": the source names the version.
  source=$(sed -nE 's/^\.TH +[^ ]+ +[^ ]+ +("[^"]*"|[^ ]+) +"([^"]*)".*/\2/p' <<<"$th")
  [ "$source" = "Kelvane $version" ] ||
    fail "$name: the title line '$th' does not give 'Kelvane $version'"

  gz=$mandir/$name.gz
  if [ ! -f "$gz" ]; then
    fail "$gz was not built"
    continue
  fi
  gzip -dc "$gz" | cmp -s - "$mandir/$name" || fail "$gz does not hold $name"
  # Bytes 3 to 7 of a gzip header: the flags (FNAME is 0x08) and the time stamp.
  header=$(od -An -tx1 -j3 -N5 "$gz" | tr -d ' \n')
  [ "$header" = 0000000000 ] || fail "$gz records a file name or time (header bytes $header)"
done

echo "kelvane-batch --help lists ${#help_entries[@]} options; ${#page[@]} entries in kelvane-batch.1"
[ $failures -eq 0 ] || exit 1
