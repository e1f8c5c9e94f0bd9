#!/usr/bin/env bash
# kelvane-batch --fast-load beside vipsthumbnail, as whole programs: the
# first 20 JPEG photos of CORPUS (by name) fitted into small boxes, written
# as JPEG of quality 90.
#
#   bash bench/fast_load.sh CORPUS [KELVANE_BATCH]
#   KELVANE_BENCH_BOXES="400x300" bash bench/fast_load.sh CORPUS   # some boxes only
#
# For each box (400x300 and 800x600 unless KELVANE_BENCH_BOXES says
# otherwise) it times these rows: kelvane-batch with its defaults (the exact
# road, a picture and a thread per processor); kelvane-batch --fast-load with
# its defaults and on one thread (--jobs 1 and KELVANE_THREADS=1); and
# vipsthumbnail with its defaults, one process for the folder with its own
# threads (it shrinks a JPEG while decoding it). kelvane-batch also sharpens
# by 1 (its default); vipsthumbnail does not sharpen.
#
# Each row is timed by hyperfine (whole-process wall time, best and median
# of 7 runs after a warm-up) and its peak memory taken by GNU time; the table
# divides each row's best and median by vipsthumbnail's on the same box, so
# compare ratios of one run, not times of several. Needs hyperfine, GNU time
# and libvips-tools (vipsthumbnail); everything made goes into a temporary
# folder removed at the end.
set -euo pipefail
corpus=$(cd "${1:?usage: fast_load.sh CORPUS [KELVANE_BATCH]}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/support/timed_rows.sh
source "$root/bench/support/timed_rows.sh"
batch=$(readlink -f "${2:-$root/build/app/batch/kelvane-batch}")
read -r -a boxes <<<"${KELVANE_BENCH_BOXES:-400x300 800x600}"
for tool in hyperfine /usr/bin/time vipsthumbnail; do
  command -v "$tool" >/dev/null || { echo "fast_load.sh: $tool is missing" >&2; exit 1; }
done
mapfile -t photos < <(find "$corpus" -maxdepth 1 -xtype f \( -iname '*.jpg' -o -iname '*.jpeg' \) | sort | head -n 20)
[ "${#photos[@]}" -gt 0 ] || { echo "fast_load.sh: no JPEG photo in $corpus" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# kelvane-batch writes into FOLDER/jpg: it gets a folder of links to the photos.
mkdir "$work/in"
for f in "${photos[@]}"; do ln -s "$f" "$work/in/"; done

names=()
for box in "${boxes[@]}"; do
  width=${box%x*} height=${box#*x}
  cat >"$work/vips-$box.sh" <<VIPS
mkdir -p "$work/vips-$box"
exec vipsthumbnail --size $box -o "$work/vips-$box/%s.jpg[Q=90]" "$work/in"/*
VIPS
  options="--width $width --height $height --quality 90 --output $work/kelvane-$box"
  rows=(
    "${box}_kelvane_exact|$work/kelvane-$box|$batch $options $work/in"
    "${box}_kelvane_fast_load|$work/kelvane-$box|$batch --fast-load $options $work/in"
    "${box}_kelvane_fast_load_1_thread|$work/kelvane-$box|env KELVANE_THREADS=1 $batch --jobs 1 --fast-load $options $work/in"
    "${box}_vipsthumbnail|$work/vips-$box|bash $work/vips-$box.sh"
  )
  time_rows "$work" 7 "${#photos[@]}" "${rows[@]}"
done

echo "${#photos[@]} photos, $(nproc) processors"
python3 - "$work" "${names[@]}" <<'TABLE'
import json, sys
work, names = sys.argv[1], sys.argv[2:]
rows = {n: json.load(open(f"{work}/{n}.json"))["results"][0] for n in names}
print(f"{'row':35} {'best s':>7} {'median s':>9} {'peak RSS MiB':>13} {'best x vips':>12} {'median x vips':>14}")
for n in names:
    r = rows[n]
    vips = rows[n.split("_")[0] + "_vipsthumbnail"]
    rss = int(open(f"{work}/{n}.rss").read() or 0) / 1024
    print(f"{n:35} {r['min']:7.2f} {r['median']:9.2f} {rss:13.0f} {r['min'] / vips['min']:12.2f}"
          f" {r['median'] / vips['median']:14.2f}")
TABLE
