#!/usr/bin/env bash
# Fails when mandoc's checker or groff (as man(1) formats a page) reports
# anything about a manual page: a warning there is text that reads wrong on
# some terminal.
# Usage: lint_manual.sh PAGE...
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 PAGE..." >&2
  exit 2
fi

failures=0
for page in "$@"; do
  if [ ! -s "$page" ]; then
    echo "FAIL: $page is missing or empty" >&2
    failures=$((failures + 1))
    continue
  fi
  mandoc_report=$(mandoc -T lint -W warning "$page" 2>&1) || true
  groff_report=$(groff -ww -man -z "$page" 2>&1) || true
  if [ -n "$mandoc_report$groff_report" ]; then
    echo "FAIL: $page:" >&2
    printf '%s\n' "$mandoc_report" "$groff_report" | sed '/^$/d' >&2
    failures=$((failures + 1))
  fi
done
[ $failures -eq 0 ] || exit 1
echo "$# pages without warnings"
