#!/usr/bin/env bash
# kelvane-batch against the floor of its task, as whole programs: every
# picture of CORPUS fitted into 1600x1200, sharpened by 1 (the default),
# written as JPEG of quality 90. The floor is what no such program can go
# below on one thread: djpeg decoding every JPEG of CORPUS in full (a BMP:
# reading its bytes), then cjpeg encoding each 1600x1200 result.
#
#   bash bench/whole_program.sh CORPUS [KELVANE_BATCH]
#
# Each row is timed by hyperfine (whole-process wall time, median of 5 runs
# after a warm-up) and its peak memory taken by GNU time; the table divides
# each median by the floor's, so compare ratios of one run, not times of
# several. Rows: the floor; kelvane-batch on one thread (--jobs 1 and
# KELVANE_THREADS=1); and with its defaults (a picture and a thread per
# processor). Needs hyperfine, GNU time and libjpeg-turbo-progs; everything
# made goes into a temporary folder removed at the end.
set -euo pipefail
corpus=$(cd "${1:?usage: whole_program.sh CORPUS [KELVANE_BATCH]}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
batch=$(readlink -f "${2:-$root/build/app/batch/kelvane-batch}")
for tool in hyperfine djpeg cjpeg /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "whole_program.sh: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# kelvane-batch writes into FOLDER/jpg: it gets a folder of links to the corpus.
mkdir "$work/in" "$work/ref"
for f in "$corpus"/*; do ln -s "$f" "$work/in/"; done
# The floor encodes the results as kelvane-batch makes them (BMP, which cjpeg reads).
"$batch" --width 1600 --height 1200 --bmp "$work/in" >/dev/null
mv "$work/in/bmp" "$work/ref/"

cat >"$work/floor.sh" <<FLOOR
set -eu
for f in "$work/in"/*; do
  b=\${f##*/}; b=\${b%.*}
  case \$f in *.bmp|*.BMP) cat "\$f" >/dev/null ;; *) djpeg -dct int -outfile /dev/null "\$f" ;; esac
  cjpeg -dct int -quality 90 -sample 2x2 -outfile "$work/floor-\$b.jpg" "$work/ref/bmp/\$b.bmp"
done
FLOOR

rows=(
  "floor|bash $work/floor.sh"
  "kelvane_1_thread|env KELVANE_THREADS=1 $batch --jobs 1 --width 1600 --height 1200 --quality 90 $work/in"
  "kelvane_default|$batch --width 1600 --height 1200 --quality 90 $work/in"
)
for row in "${rows[@]}"; do
  name=${row%%|*} command=${row#*|}
  hyperfine -N --warmup 1 --runs 5 --export-json "$work/$name.json" "$command" >/dev/null
  /usr/bin/time -v $command 2>&1 >/dev/null | awk '/Maximum resident/ { print $NF }' >"$work/$name.rss"
done

echo "$(find "$corpus" -maxdepth 1 -type f | wc -l) pictures, $(nproc) processors"
python3 - "$work" <<'TABLE'
import json, sys
work = sys.argv[1]
names = ["floor", "kelvane_1_thread", "kelvane_default"]
rows = {n: json.load(open(f"{work}/{n}.json"))["results"][0] for n in names}
floor = rows["floor"]["median"]
print(f"{'row':18} {'median s':>9} {'min':>7} {'max':>7} {'peak RSS MiB':>13} {'x floor':>8}")
for n in names:
    r = rows[n]
    rss = int(open(f"{work}/{n}.rss").read() or 0) / 1024
    print(f"{n:18} {r['median']:9.2f} {r['min']:7.2f} {r['max']:7.2f} {rss:13.0f} {r['median'] / floor:8.2f}")
TABLE
