#!/usr/bin/env bash
# Times the Debian peer tools of the colour and light filters (bench_colour, bench_light) on the
# images the filter benchmarks use (24 MP and 2 MP, 16 bits per channel). Installs them through
# apt when missing.  Usage: bench/filters/colour/peers_colour.sh [work folder]
set -euo pipefail
source "$(dirname "$0")/../peers_common.sh"
peers_setup "${1:-$(mktemp -d)}" vips:libvips-tools
# sRGB to XYZ for vips recomb (a 3x3 matrix file).
printf '3 3\n0.4124 0.3576 0.1805\n0.2126 0.7152 0.0722\n0.0193 0.1192 0.9505\n' > recomb.mat

for img in big small; do
  echo "== $img.tif"
  printf '%-40s %6s ms\n' "copy (cp)" "$(best_ms cp "$img.tif" out.tif)"
  printf '%-40s %6s ms\n' "vips copy (read + write)" "$(best_ms vips copy "$img.tif" out.tif)"
  printf '%-40s %6s ms\n' "convert (read + write)" "$(best_ms "$im" "$img.tif" out.tif)"
  printf '%-40s %6s ms\n' "vips invert" "$(best_ms vips invert "$img.tif" out.tif)"
  printf '%-40s %6s ms\n' "convert -negate" "$(best_ms "$im" "$img.tif" -negate out.tif)"
  printf '%-40s %6s ms\n' "convert -sepia-tone 80%" "$(best_ms "$im" "$img.tif" -sepia-tone 80% out.tif)"
  printf '%-40s %6s ms\n' "convert -gamma 1.2" "$(best_ms "$im" "$img.tif" -gamma 1.2 out.tif)"
  printf '%-40s %6s ms\n' "convert -sigmoidal-contrast 5x50%" "$(best_ms "$im" "$img.tif" -sigmoidal-contrast 5x50% out.tif)"
  printf '%-40s %6s ms\n' "convert -modulate 110,120,90" "$(best_ms "$im" "$img.tif" -modulate 110,120,90 out.tif)"
  printf '%-40s %6s ms\n' "vips recomb (3x3)" "$(best_ms vips recomb "$img.tif" out.tif recomb.mat)"
  printf '%-40s %6s ms\n' "convert -vignette 0x5" "$(best_ms "$im" "$img.tif" -vignette 0x5 out.tif)"
done
