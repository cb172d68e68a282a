#!/usr/bin/env bash
# Times the Debian peer tools on the images the filter benchmark uses (24 MP and 2 MP, 16 bits
# per channel), for comparison with bench_filters. Installs the tools through apt when missing.
# Usage: bench/filters/peers.sh [work folder]   (default: a temporary folder)
set -euo pipefail
source "$(dirname "$0")/peers_common.sh"
peers_setup "${1:-$(mktemp -d)}" vips:libvips-tools gmic:gmic

for img in big small; do
  echo "== $img.tif"
  printf '%-40s %6s ms\n' "copy (cp)" "$(best_ms cp "$img.tif" out.tif)"
  printf '%-40s %6s ms\n' "vips gaussblur sigma 2" "$(best_ms vips gaussblur "$img.tif" out.v 2)"
  printf '%-40s %6s ms\n' "vips gaussblur sigma 50" "$(best_ms vips gaussblur "$img.tif" out.v 50)"
  printf '%-40s %6s ms\n' "convert -gaussian-blur 0x2" "$(best_ms "$im" "$img.tif" -gaussian-blur 0x2 out.tif)"
  printf '%-40s %6s ms\n' "convert -local-contrast 50x25" "$(best_ms "$im" "$img.tif" -local-contrast 50x25 out.tif)"
  printf '%-40s %6s ms\n' "convert -level 10%,90%" "$(best_ms "$im" "$img.tif" -level 10%,90% out.tif)"
  printf '%-40s %6s ms\n' "convert -modulate 100,125" "$(best_ms "$im" "$img.tif" -modulate 100,125 out.tif)"
  printf '%-40s %6s ms\n' "gmic -bilateral 10,7" "$(best_ms gmic "$img.tif" -bilateral 10,7 -o out.tif)"
  # Peers of the de-noise, painting and sharpen filters.
  printf '%-40s %6s ms\n' "gmic nlmeans 2,3,10" "$(best_ms gmic "$img.tif" nlmeans 2,3,10 -o out.tif)"
  printf '%-40s %6s ms\n' "convert -paint 4" "$(best_ms "$im" "$img.tif" -paint 4 out.tif)"
  printf '%-40s %6s ms\n' "gmic pencilbw 0.3,60" "$(best_ms gmic "$img.tif" pencilbw 0.3,60 -o out.tif)"
  printf '%-40s %6s ms\n' "vips sharpen" "$(best_ms vips sharpen "$img.tif" out.v)"
  # Peers of the distortions and the shake reduction (bench_distort, bench_kernelsharpen).
  printf '%-40s %6s ms\n' "convert -distort SRT 30" "$(best_ms "$im" "$img.tif" -distort SRT 30 out.tif)"
  printf '%-40s %6s ms\n' "vips rotate 30" "$(best_ms vips rotate "$img.tif" out.tif 30)"
  printf '%-40s %6s ms\n' "convert -swirl 90" "$(best_ms "$im" "$img.tif" -swirl 90 out.tif)"
  printf '%-40s %6s ms\n' "convert -distort Barrel 0,0,-0.2" "$(best_ms "$im" "$img.tif" -distort Barrel 0,0,-0.2 out.tif)"
  # Peers of the median, gap-fill, greyscale and normalise filters (bench_filters; the variance
  # de-noise against gmic -bilateral and the RAW geometry against -distort Barrel above).
  printf '%-40s %6s ms\n' "vips median 3" "$(best_ms vips median "$img.tif" out.v 3)"
  printf '%-40s %6s ms\n' "convert -median 3" "$(best_ms "$im" "$img.tif" -median 3 out.tif)"
  printf '%-40s %6s ms\n' "convert -despeckle" "$(best_ms "$im" "$img.tif" -despeckle out.tif)"
  printf '%-40s %6s ms\n' "convert -colorspace Gray" "$(best_ms "$im" "$img.tif" -colorspace Gray out.tif)"
  printf '%-40s %6s ms\n' "convert -normalize" "$(best_ms "$im" "$img.tif" -normalize out.tif)"
  printf '%-40s %6s ms\n' "gmic deblur_richardsonlucy 2,10" "$(best_ms gmic "$img.tif" deblur_richardsonlucy 2,10 -o out.tif)"
done
