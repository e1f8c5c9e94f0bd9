# Sourced by the checks here: reads the options that `kelvane-batch --help`
# lists, so that the manual page and the completion are held to the program
# itself rather than to a copy of its option list.
#
# help_options BATCH fills the arrays
#   help_names    every long option, such as --width
#   help_entries  every option with its value's placeholder, such as "--width N",
#                 or with its one-letter form before it, such as "-h, --help"
# and fails when the text does not look like an option list at all.

help_options() {
  local batch=$1 help
  help=$("$batch" --help) || {
    echo "FAIL: $batch --help exited with $?" >&2
    return 1
  }
  # An option line: indented, the option (its one-letter form and ", " may
  # come first), an optional placeholder in capitals, then (after two spaces
  # or more) its description. Continuation lines of a description start with
  # a word, not with "-".
  mapfile -t help_entries < <(sed -nE 's/^ +((-[a-zA-Z], )?--[a-z0-9][a-z0-9-]*)( [A-Z]+)?( {2,}.*)?$/\1\3/p' <<<"$help")
  mapfile -t help_names < <(printf '%s\n' "${help_entries[@]}" | sed -E 's/^(-[a-zA-Z], )?([^ ]+).*/\2/')
  local name seen=0
  for name in "${help_names[@]}"; do
    case $name in --help | --version) seen=$((seen + 1)) ;; esac
  done
  if [ ${#help_names[@]} -lt 5 ] || [ $seen -ne 2 ]; then
    echo "FAIL: could not read the option list from '$batch --help':" >&2
    printf '%s\n' "$help" >&2
    return 1
  fi
}
