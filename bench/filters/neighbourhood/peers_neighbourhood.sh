#!/usr/bin/env bash
# Times the Debian peer tools of the neighbourhood and blur filters (bench_neighbourhood,
# bench_dirblur_bokeh) on the images the filter benchmarks use (24 MP and 2 MP, 16 bits per
# channel). Installs them through apt when missing.
# Usage: bench/filters/neighbourhood/peers_neighbourhood.sh [work folder]
set -euo pipefail
source "$(dirname "$0")/../peers_common.sh"
peers_setup "${1:-$(mktemp -d)}"

for img in big small; do
  echo "== $img.tif"
  printf '%-44s %6s ms\n' "convert (read + write)" "$(best_ms "$im" "$img.tif" out.tif)"
  printf '%-44s %6s ms\n' "convert -morphology Erode Square:1" "$(best_ms "$im" "$img.tif" -morphology Erode Square:1 out.tif)"
  printf '%-44s %6s ms\n' "convert -morphology Dilate Square:1" "$(best_ms "$im" "$img.tif" -morphology Dilate Square:1 out.tif)"
  # The directional blur's default line gives a segment of 316 pixels at -18 degrees on the
  # 6000 pixel wide image (91 on the 2 MP image): radius L, sigma L / 3. The rotational blur's
  # default arc of 60 samples spans 0.4 x 0.3 x 0.1 pi radians, about 2 degrees.
  if [[ $img == big ]]; then len=316; else len=91; fi
  printf '%-44s %6s ms\n' "convert -motion-blur ${len}x$((len / 3))-18" "$(best_ms "$im" "$img.tif" -motion-blur ${len}x$((len / 3))-18 out.tif)"
  printf '%-44s %6s ms\n' "convert -rotational-blur 2" "$(best_ms "$im" "$img.tif" -rotational-blur 2 out.tif)"
done
