#!/usr/bin/env bash
# Times the peers of the magnet, offset, mirror, dissolve and wave distortion (bench_bulge_wave)
# on the images the filter benchmarks use (24 MP and 2 MP, 16 bits per channel). Installs
# ImageMagick and G'MIC through apt when missing. The first line of each image is the tool's
# read and write alone, which every other line includes.
# Usage: bench/filters/distort/peers_distort.sh [work folder]   (default: a temporary folder)
set -euo pipefail
source "$(dirname "$0")/../peers_common.sh"
peers_setup "${1:-$(mktemp -d)}" gmic:gmic

for img in big small; do
  echo "== $img.tif"
  printf '%-40s %6s ms\n' "convert (read + write only)" "$(best_ms "$im" "$img.tif" out.tif)"
  printf '%-40s %6s ms\n' "convert -implode -0.5" "$(best_ms "$im" "$img.tif" -implode -0.5 out.tif)"
  printf '%-40s %6s ms\n' "convert -roll +3000+0" "$(best_ms "$im" "$img.tif" -roll +3000+0 out.tif)"
  printf '%-40s %6s ms\n' "convert -flop" "$(best_ms "$im" "$img.tif" -flop out.tif)"
  printf '%-40s %6s ms\n' "convert -spread 3" "$(best_ms "$im" "$img.tif" -spread 3 out.tif)"
  printf '%-40s %6s ms\n' "convert -wave 20x200" "$(best_ms "$im" "$img.tif" -wave 20x200 out.tif)"
  printf '%-40s %6s ms\n' "gmic (read + write only)" "$(best_ms gmic "$img.tif" -o out.tif)"
  printf '%-40s %6s ms\n' "gmic water 30" "$(best_ms gmic "$img.tif" water 30 -o out.tif)"
done
