#!/usr/bin/env bash
# The desktop menu entry passes desktop-file-validate without an error or a
# warning (a warning there is an entry some menu shows wrongly); hints are
# shown but pass; and its MimeType names, for each EXTENSION of a picture the
# program reads, the type the desktop's shared MIME database gives such a file,
# so that file managers offer the program for it.
# Usage: check_desktop_entry.sh DESKTOP_FILE EXTENSION...
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 DESKTOP_FILE EXTENSION..." >&2
  exit 2
fi
entry=$1
shift
globs=/usr/share/mime/globs2
if [ $# -gt 0 ] && [ ! -r $globs ]; then
  echo "no shared MIME database ($globs): the MimeType line is not checked"
elif [ $# -gt 0 ]; then
  listed=";$(sed -n 's/^MimeType=//p' "$entry")"
  for extension in "$@"; do
    type=$(grep -m1 -i ":\*\.$extension\$" $globs | cut -d: -f2 || true)
    if [ -z "$type" ] || [[ $listed != *";$type;"* ]]; then
      echo "FAIL: $entry's MimeType lacks ${type:-a type} for .$extension files" >&2
      exit 1
    fi
  done
fi
set -- "$entry"
status=0
report=$(desktop-file-validate "$1" 2>&1) || status=$?
if [ $status -ne 0 ] || grep -qE ': (error|warning): ' <<<"$report"; then
  echo "FAIL: desktop-file-validate $1 (exit $status):" >&2
  printf '%s\n' "$report" >&2
  exit 1
fi
[ -z "$report" ] || printf '%s\n' "$report"
echo "$1: valid"
