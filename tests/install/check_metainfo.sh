#!/usr/bin/env bash
# The AppStream metainfo passes appstreamcli without errors or warnings, on
# its own and laid out as installed beside the desktop entry it launches;
# its file name is its component id.
# Usage: check_metainfo.sh METAINFO_FILE DESKTOP_FILE
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 METAINFO_FILE DESKTOP_FILE" >&2
  exit 2
fi
metainfo=$1 desktop=$2

. "$(dirname "$0")/../support/failures.sh"

appstreamcli validate --no-net --strict --explain "$metainfo" ||
  fail "appstreamcli validate $metainfo"

id=$(sed -nE 's|^ *<id>([^<]+)</id> *$|\1|p' "$metainfo")
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] ||
  fail "the file name $(basename "$metainfo") is not the component id '$id' + .metainfo.xml"

# validate-tree finds the desktop entry named by <launchable> among the
# installed ones, and checks the two agree.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/usr/share/applications" "$tree/usr/share/metainfo"
cp "$desktop" "$tree/usr/share/applications/"
cp "$metainfo" "$tree/usr/share/metainfo/"
appstreamcli validate-tree --no-net --strict --explain "$tree" ||
  fail "appstreamcli validate-tree, with $(basename "$desktop") installed beside the metainfo"

[ $failures -eq 0 ] || exit 1
