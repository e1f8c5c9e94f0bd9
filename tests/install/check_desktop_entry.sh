#!/usr/bin/env bash
# The desktop menu entry passes desktop-file-validate without an error or a
# warning (a warning there is an entry some menu shows wrongly); hints are
# shown but pass.
# Usage: check_desktop_entry.sh DESKTOP_FILE
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 DESKTOP_FILE" >&2
  exit 2
fi
status=0
report=$(desktop-file-validate "$1" 2>&1) || status=$?
if [ $status -ne 0 ] || grep -qE ': (error|warning): ' <<<"$report"; then
  echo "FAIL: desktop-file-validate $1 (exit $status):" >&2
  printf '%s\n' "$report" >&2
  exit 1
fi
[ -z "$report" ] || printf '%s\n' "$report"
echo "$1: valid"
