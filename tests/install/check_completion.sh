#!/usr/bin/env bash
# Runs kelvane-batch's bash completion as bash would on a <TAB> and checks what
# it offers: exactly the options `kelvane-batch --help` lists, values that the
# program accepts for --priority and --rotate, nothing for numbers, folders
# and picture files (not other files) for the path arguments.
# Usage: check_completion.sh KELVANE_BATCH COMPLETION_FILE
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 KELVANE_BATCH COMPLETION_FILE" >&2
  exit 2
fi
batch=$(realpath "$1") completion=$2
. "$(dirname "$0")/help_options.sh"
help_options "$batch"

. "$(dirname "$0")/../support/failures.sh"

# shellcheck source=/dev/null
. "$completion"
# Folder completion is checked in a folder of known contents.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/alpha" "$work/alps" "$work/beta" "$work/-dash" "$work/with space"
touch "$work/alpine.jpg" "$work/-dash.jpg" "$work/ALPS.PNG" "$work/alpine.txt"
cd "$work"
registered=$(complete -p kelvane-batch 2>/dev/null || true)
[[ $registered == *"-F _kelvane_batch"* ]] || fail "the file does not register a function for kelvane-batch: '$registered'"

# offered WORD... : what the completion offers for the command line WORD...,
# the last word being the one the cursor is in; sorted, one a line.
offered() {
  local COMP_WORDS=(kelvane-batch "$@")
  local COMP_CWORD=$#
  local COMP_LINE="kelvane-batch $*"
  local COMP_POINT=${#COMP_LINE}
  local COMPREPLY=()
  _kelvane_batch kelvane-batch "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
}

# expect "WORDS" EXPECTED... : the completion of WORDS (split at blanks; an
# empty last word is written as '') offers exactly EXPECTED.
expect() {
  local words=$1
  shift
  local -a line
  read -ra line <<<"$words"
  [ "${line[-1]}" = "''" ] && line[-1]=
  local got want
  got=$(offered "${line[@]}")
  want=$([ $# -eq 0 ] || printf '%s\n' "$@" | LC_ALL=C sort)
  [ "$got" = "$want" ] ||
    fail "kelvane-batch $words<TAB> offers [$(tr '\n' ' ' <<<"$got")], expected [$*]"
}

# The options: all of --help's, and nothing else.
expect "--" "${help_names[@]}"
expect "-" "${help_names[@]}"
expect "--pri" --priority
expect "--wi" --width --window-settings
expect "--fit --no-" --no-center --no-filter
expect "--nonsense"

# The choices, after a blank, or after "=" whether or not "=" breaks words.
expect "--priority ''" N M X Y none
expect "--rotate ''" none 180 90cw 90ccw
expect "--rotate 9" 90cw 90ccw
expect "--fit --rotate 1" 180
expect "--priority = ''" N M X Y none
expect "--rotate = 90c" 90cw 90ccw
expect "--rotate =" none 180 90cw 90ccw
expect "--rotate=9" --rotate=90cw --rotate=90ccw
expect "--priority=" --priority=N --priority=M --priority=X --priority=Y --priority=none
# Each choice offered is one the program takes, and a wrong one is refused
# (so that this check can fail; the program takes the choices in any letter
# case, so the wrong one is no choice in any).
for option in --priority --rotate; do
  mapfile -t choices < <(offered "$option" "")
  for choice in "${choices[@]}" q; do
    status=0
    "$batch" "$option=$choice" --version >/dev/null 2>&1 || status=$?
    if [ "$choice" = q ]; then
      [ $status -eq 2 ] || fail "kelvane-batch $option=q exited with $status, not 2"
    else
      [ $status -eq 0 ] || fail "kelvane-batch refuses $option=$choice, which the completion offers"
    fi
  done
done

# Numbers: nothing, for every option whose value --help writes as N.
for entry in "${help_entries[@]}"; do
  if [[ $entry == *" N" ]]; then
    option=${entry%% *}
    expect "$option ''"
    expect "$option 1"
    expect "$option=1"
  fi
done

# The paths: folders and pictures, also after flags and values, and any word
# after "--" even when it starts with "-".
expect "al" alpha alpine.jpg alps
expect "''" -dash -dash.jpg ALPS.PNG alpha alpine.jpg alps beta "with space"
expect "--gray al" alpha alpine.jpg alps
expect "--width 400 --rotate 180 b" beta
expect "--fit -- -d" -dash -dash.jpg
expect "-- --w"
expect "wi" "with space"

echo "completion checked against ${#help_names[@]} options of --help"
[ $failures -eq 0 ] || exit 1
