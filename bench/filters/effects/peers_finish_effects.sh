#!/usr/bin/env bash
# Times ImageMagick's shade (relief lighting), lat (local threshold), ordered dither and sepia
# tone on the images the finishing-effect benchmark uses (24 MP and 2 MP, 16 bits per channel),
# for comparison with bench_finish_effects (wax painting and foil, black and white, halftone,
# ageing). Installs it through apt when missing.
# Usage: bench/filters/effects/peers_finish_effects.sh [work folder]
set -euo pipefail
source "$(dirname "$0")/../peers_common.sh"
peers_setup "${1:-$(mktemp -d)}"

for img in big small; do
  echo "== $img.tif"
  printf '%-40s %6s ms\n' "convert (read + write only)" "$(best_ms "$im" "$img.tif" out.tif)"
  printf '%-40s %6s ms\n' "convert -shade 120x45" "$(best_ms "$im" "$img.tif" -shade 120x45 out.tif)"
  printf '%-40s %6s ms\n' "convert -lat 25x25-5%" "$(best_ms "$im" "$img.tif" -lat 25x25-5% out.tif)"
  printf '%-40s %6s ms\n' "convert -ordered-dither h8x8a" "$(best_ms "$im" "$img.tif" -ordered-dither h8x8a out.tif)"
  printf '%-40s %6s ms\n' "convert -sepia-tone 80%" "$(best_ms "$im" "$img.tif" -sepia-tone 80% out.tif)"
done
