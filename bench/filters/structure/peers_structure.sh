#!/usr/bin/env bash
# Times the peers of the structure vignette (ImageMagick's and G'MIC's vignettes) on the images
# the overlay benchmark uses (24 MP and 2 MP, 16 bits per channel), for comparison with
# bench_overlays. Installs the tools through apt when missing. The peers include reading and
# writing the file; the read-and-write line shows that share. ImageMagick's vignette blurs its
# mask with a Gaussian of sigma 20: on the 24 MP picture one run takes minutes.
# Usage: bench/filters/structure/peers_structure.sh [work folder]
set -euo pipefail
source "$(dirname "$0")/../peers_common.sh"
peers_setup "${1:-$(mktemp -d)}" gmic:gmic

for img in big small; do
  echo "== $img.tif"
  printf '%-40s %6s ms\n' "convert (read + write only)" "$(best_ms "$im" "$img.tif" out.tif)"
  printf '%-40s %6s ms\n' "convert -vignette 0x20" "$(best_ms "$im" "$img.tif" -vignette 0x20 out.tif)"
  printf '%-40s %6s ms\n' "gmic (read + write only)" "$(best_ms gmic "$img.tif" -o out.tif)"
  printf '%-40s %6s ms\n' "gmic vignette 100,70,90" "$(best_ms gmic "$img.tif" vignette 100,70,90 -o out.tif)"
done
