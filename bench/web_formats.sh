#!/usr/bin/env bash
# kelvane-batch on folders of large PNG, WebP, HEIC and TIFF pictures, beside
# two tools a user could pick instead, as whole programs: each picture fitted
# into 1600x1200 and written as JPEG of quality 90.
#
#   bash bench/web_formats.sh CORPUS [KELVANE_BATCH]
#   KELVANE_BENCH_FORMATS="heic tif" bash bench/web_formats.sh CORPUS   # some folders only
#
# From the first 20 JPEG photos of CORPUS (by name) it makes a folder of 20
# PNG files (vips copy: 8-bit RGB, libvips' default compression), a folder of
# 20 WebP files (cwebp -q 90), one of 20 HEIC files (heif-enc -q 90: one HEVC
# picture each, as heif-enc writes it, not a phone's tiles) and one of 20 TIFF
# files (vips copy with LZW: 8-bit RGB in strips, as a scanner writes it). For
# each folder it times these rows:
# kelvane-batch on one thread (--jobs 1 and KELVANE_THREADS=1); kelvane-batch
# with its defaults (a picture and a thread per processor); vipsthumbnail,
# one process for the folder with its own threads (it decodes a WebP file
# shrunk on load, the others in full); and convert (ImageMagick), one process
# per picture with its default filter. kelvane-batch also sharpens by 1 (its
# default); the other two do not sharpen.
#
# Each row is timed by hyperfine (whole-process wall time, median of 5 runs
# after a warm-up) and its peak memory taken by GNU time (for convert: its
# largest single process); the table divides each median by vipsthumbnail's
# on the same folder, so compare ratios of one run, not times of several.
# Needs hyperfine, GNU time, libvips-tools (vips, vipsthumbnail), webp (cwebp),
# libheif-examples (heif-enc) and imagemagick (convert); everything made goes
# into a temporary folder removed at the end.
set -euo pipefail
corpus=$(cd "${1:?usage: web_formats.sh CORPUS [KELVANE_BATCH]}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/support/timed_rows.sh
source "$root/bench/support/timed_rows.sh"
batch=$(readlink -f "${2:-$root/build/app/batch/kelvane-batch}")
read -r -a formats <<<"${KELVANE_BENCH_FORMATS:-png webp heic tif}"
for tool in hyperfine /usr/bin/time vips vipsthumbnail cwebp heif-enc convert; do
  command -v "$tool" >/dev/null || { echo "web_formats.sh: $tool is missing" >&2; exit 1; }
done
mapfile -t photos < <(find "$corpus" -maxdepth 1 -xtype f \( -iname '*.jpg' -o -iname '*.jpeg' \) | sort | head -n 20)
[ "${#photos[@]}" -gt 0 ] || { echo "web_formats.sh: no JPEG photo in $corpus" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# kelvane-batch writes into FOLDER/jpg; the others write into folders of their own.
for format in "${formats[@]}"; do
  mkdir "$work/$format"
  for f in "${photos[@]}"; do
    b=${f##*/}; b=${b%.*}
    case $format in
      png) vips copy "$f" "$work/png/$b.png" ;;
      webp) cwebp -quiet -q 90 "$f" -o "$work/webp/$b.webp" ;;
      heic) heif-enc -q 90 "$f" -o "$work/heic/$b.heic" >/dev/null ;;
      tif) vips copy "$f" "$work/tif/$b.tif[compression=lzw]" ;;
      *) echo "web_formats.sh: no folder of $format pictures is made" >&2; exit 1 ;;
    esac
  done
done

names=()
for format in "${formats[@]}"; do
  in=$work/$format
  cat >"$work/vips-$format.sh" <<VIPS
mkdir -p "$work/vips-$format"
exec vipsthumbnail --size 1600x1200 -o "$work/vips-$format/%s.jpg[Q=90]" "$in"/*.$format
VIPS
  cat >"$work/convert-$format.sh" <<CONVERT
set -eu
mkdir -p "$work/convert-$format"
for f in "$in"/*.$format; do
  b=\${f##*/}
  convert "\$f" -resize 1600x1200 -quality 90 "$work/convert-$format/\${b%.*}.jpg"
done
CONVERT
  rows=(
    "${format}_kelvane_1_thread|$in/jpg|env KELVANE_THREADS=1 $batch --jobs 1 --width 1600 --height 1200 --quality 90 $in"
    "${format}_kelvane_default|$in/jpg|$batch --width 1600 --height 1200 --quality 90 $in"
    "${format}_vipsthumbnail|$work/vips-$format|bash $work/vips-$format.sh"
    "${format}_convert|$work/convert-$format|bash $work/convert-$format.sh"
  )
  time_rows "$work" 5 "${#photos[@]}" "${rows[@]}"
done

echo "${#photos[@]} pictures of each format, $(nproc) processors"
python3 - "$work" "${names[@]}" <<'TABLE'
import json, sys
work, names = sys.argv[1], sys.argv[2:]
rows = {n: json.load(open(f"{work}/{n}.json"))["results"][0] for n in names}
print(f"{'row':23} {'median s':>9} {'min':>7} {'max':>7} {'peak RSS MiB':>13} {'x vips':>7}")
for n in names:
    r = rows[n]
    vips = rows[n.split("_")[0] + "_vipsthumbnail"]["median"]
    rss = int(open(f"{work}/{n}.rss").read() or 0) / 1024
    print(f"{n:23} {r['median']:9.2f} {r['min']:7.2f} {r['max']:7.2f} {rss:13.0f} {r['median'] / vips:7.2f}")
TABLE
