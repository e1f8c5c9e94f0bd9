#!/usr/bin/env bash
# The file managers' "Resize with Kelvane" actions: Dolphin's service menu
# and Nemo's action hold the keys their file managers need, start the window
# on the selection (`kelvane %F`) and offer it for the picture types the menu
# entry lists and for folders; the menu entry, which GNOME Files and Thunar
# offer under "Open with", takes several files too. desktop-file-validate
# checks the service menu as well, apart from the two keys a service menu
# has that an application's entry alone may have in the standard.
# Usage: check_file_manager_actions.sh SERVICE_MENU NEMO_ACTION DESKTOP_FILE
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 SERVICE_MENU NEMO_ACTION DESKTOP_FILE" >&2
  exit 2
fi
menu=$1 nemo=$2 entry=$3
. "$(dirname "$0")/../support/failures.sh"

# The value of KEY in GROUP of FILE (empty when absent).
value() {
  awk -v group="[$2]" -v key="$3" '
    /^\[/ { inside = ($0 == group); next }
    inside && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }' "$1"
}
expect() {
  local got
  got=$(value "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "$(basename "$1"): [$2] $3 is '$got', not '$4'"
}

types=$(value "$entry" "Desktop Entry" MimeType)
[ -n "$types" ] || fail "$entry has no MimeType"
expect "$entry" "Desktop Entry" Exec "kelvane %F"

expect "$menu" "Desktop Entry" Type Service
expect "$menu" "Desktop Entry" MimeType "${types}inode/directory;"
action=$(value "$menu" "Desktop Entry" Actions)
action=${action%;}
[[ -n $action && $action != *";"* ]] || fail "$(basename "$menu"): Actions should name one action, not '$action'"
expect "$menu" "Desktop Action $action" Name "Resize with Kelvane"
expect "$menu" "Desktop Action $action" Exec "kelvane %F"
expect "$menu" "Desktop Action $action" Icon kelvane
status=0
report=$(desktop-file-validate "$menu" 2>&1) || status=$?
others=$(grep -vE '^[^:]+: error: key "(MimeType|Actions)" is present in group "Desktop Entry", but the type is "Service" while this key is only valid for type "Application"$' <<<"$report" || true)
if grep -qE ': (error|warning): ' <<<"$others"; then
  fail "desktop-file-validate $menu (exit $status):"
  printf '%s\n' "$others" >&2
fi

expect "$nemo" "Nemo Action" Name "Resize with Kelvane"
expect "$nemo" "Nemo Action" Exec "kelvane %F"
expect "$nemo" "Nemo Action" Quote double
expect "$nemo" "Nemo Action" Selection NotNone
expect "$nemo" "Nemo Action" Mimetypes "${types}inode/directory;"
expect "$nemo" "Nemo Action" Icon-Name kelvane
expect "$nemo" "Nemo Action" Active true
# Nemo hides the action when a program named here is missing.
expect "$nemo" "Nemo Action" Dependencies "kelvane;"

[ "$failures" -eq 0 ] || exit 1
echo "$(basename "$menu") and $(basename "$nemo"): valid"
