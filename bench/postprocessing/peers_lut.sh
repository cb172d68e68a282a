#!/usr/bin/env bash
# Peer timing of the LUT stage: ImageMagick applying a colour table (-hald-clut) to the 16-bit
# 24 MP and 2 MP test pictures, beside its plain read and write of the same picture. The
# program's own figures come from bench_lut_stage (33-point table, all threads).
#   bench/postprocessing/peers_lut.sh [work folder]
set -euo pipefail
source "$(dirname "$0")/../filters/peers_common.sh"
peers_setup "${1:-$(mktemp -d)}"
# Level 6 (36 points a side, the nearest to the 33-point table) and level 8 (64 points).
"$im" hald:6 -modulate 100,120,98 -depth 16 hald6.tif
"$im" hald:8 -modulate 100,120,98 -depth 16 hald8.tif

for img in big small; do
  echo "== $img.tif"
  printf '%-36s %6s ms\n' "convert (read + write)" "$(best_ms "$im" "$img.tif" out.tif)"
  printf '%-36s %6s ms\n' "convert -hald-clut (level 6)" "$(best_ms "$im" "$img.tif" hald6.tif -hald-clut out.tif)"
  printf '%-36s %6s ms\n' "convert -hald-clut (level 8)" "$(best_ms "$im" "$img.tif" hald8.tif -hald-clut out.tif)"
done
