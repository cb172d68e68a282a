#!/usr/bin/env bash
# Times ImageMagick's posterize and solarize on the images the effect benchmark uses (24 MP and
# 2 MP, 16 bits per channel), for comparison with bench_effects. Installs it through apt when
# missing.  Usage: bench/filters/effects/peers_effects.sh [work folder]
set -euo pipefail
source "$(dirname "$0")/../peers_common.sh"
peers_setup "${1:-$(mktemp -d)}"

for img in big small; do
  echo "== $img.tif"
  printf '%-40s %6s ms\n' "convert (read + write only)" "$(best_ms "$im" "$img.tif" out.tif)"
  printf '%-40s %6s ms\n' "convert -posterize 8" "$(best_ms "$im" "$img.tif" -posterize 8 out.tif)"
  printf '%-40s %6s ms\n' "convert -solarize 50%" "$(best_ms "$im" "$img.tif" -solarize 50% out.tif)"
done
