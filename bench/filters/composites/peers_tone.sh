#!/usr/bin/env bash
# Times the Debian peer tools of the equalisation, percentile and relief filters
# (bench_tonecomposites, bench_percentile, bench_relight) on the images the filter benchmarks use
# (24 MP and 2 MP, 16 bits per channel). Installs them through apt when missing.
# Usage: bench/filters/composites/peers_tone.sh [work folder]
set -euo pipefail
source "$(dirname "$0")/../peers_common.sh"
peers_setup "${1:-$(mktemp -d)}" vips:libvips-tools

for img in big small; do
  echo "== $img.tif"
  printf '%-40s %6s ms\n' "copy (cp)" "$(best_ms cp "$img.tif" out.tif)"
  printf '%-40s %6s ms\n' "vips copy (read + write)" "$(best_ms vips copy "$img.tif" out.tif)"
  printf '%-40s %6s ms\n' "convert (read + write)" "$(best_ms "$im" "$img.tif" out.tif)"
  printf '%-40s %6s ms\n' "vips hist_equal" "$(best_ms vips hist_equal "$img.tif" out.tif)"
  printf '%-40s %6s ms\n' "convert -equalize" "$(best_ms "$im" "$img.tif" -equalize out.tif)"
  printf '%-40s %6s ms\n' "convert -contrast-stretch 1%x1%" "$(best_ms "$im" "$img.tif" -contrast-stretch 1%x1% out.tif)"
  printf '%-40s %6s ms\n' "convert -emboss 2" "$(best_ms "$im" "$img.tif" -emboss 2 out.tif)"
done
