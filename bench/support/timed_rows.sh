# shellcheck shell=bash
# time_rows WORK RUNS PICTURES ROW...: times each row of a whole-program
# benchmark, sourced by the scripts of bench/. A row is "NAME|OUT|COMMAND":
# COMMAND is timed by hyperfine (whole-process wall time, RUNS runs after a
# warm-up, into WORK/NAME.json), its peak memory taken by GNU time (into
# WORK/NAME.rss), and it must leave PICTURES .jpg files in OUT, which is
# emptied before; a row that wrote fewer did less work than the others and
# stops the script. Each NAME is added to the array `names`.
time_rows() {
  local work=$1 runs=$2 pictures=$3 row name out command made
  shift 3
  for row in "$@"; do
    IFS='|' read -r name out command <<<"$row"
    names+=("$name")
    rm -rf "$out"
    hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/$name.json" "$command" >/dev/null
    # shellcheck disable=SC2086 # the row's command is split into its words on purpose
    /usr/bin/time -v $command 2>&1 >/dev/null | awk '/Maximum resident/ { print $NF }' >"$work/$name.rss"
    made=0
    [ -d "$out" ] && made=$(find "$out" -maxdepth 1 -name '*.jpg' | wc -l)
    [ "$made" -eq "$pictures" ] || { echo "$(basename "$0"): $name wrote $made of $pictures pictures" >&2; exit 1; }
  done
}
