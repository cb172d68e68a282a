#!/usr/bin/env bash
# Times the Debian peer tools of the local contrast filters (bench_smooth_local: masked local
# contrast, local contour) and of the colour scheme's table application (bench_enhance_colour) on
# the images the filter benchmarks use (24 MP and 2 MP, 16 bits per channel). Installs ImageMagick
# through apt when missing.  Usage: bench/filters/smooth/peers_smooth_local.sh [work folder]
set -euo pipefail
source "$(dirname "$0")/../peers_common.sh"
peers_setup "${1:-$(mktemp -d)}"
# A level-8 Hald colour table (512 x 512), bent like a colour scheme: more saturation, warmer.
"$im" hald:8 -modulate 100,120,98 -depth 16 hald.tif

for img in big small; do
  echo "== $img.tif"
  printf '%-44s %6s ms\n' "convert (read + write)" "$(best_ms "$im" "$img.tif" out.tif)"
  printf '%-44s %6s ms\n' "convert -local-contrast 10x50 (radius 10)" "$(best_ms "$im" "$img.tif" -local-contrast 10x50 out.tif)"
  printf '%-44s %6s ms\n' "convert -local-contrast 50x50 (radius 50)" "$(best_ms "$im" "$img.tif" -local-contrast 50x50 out.tif)"
  printf '%-44s %6s ms\n' "convert -hald-clut (level 8)" "$(best_ms "$im" "$img.tif" hald.tif -hald-clut out.tif)"
done
