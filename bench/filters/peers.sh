#!/usr/bin/env bash
# Times the Debian peer tools on the images the filter benchmark uses (24 MP and 2 MP, 16 bits
# per channel), for comparison with bench_filters. Installs the tools through apt when missing.
# Usage: bench/filters/peers.sh [work folder]   (default: a temporary folder)
set -euo pipefail

need=()
command -v vips >/dev/null || need+=(libvips-tools)
command -v convert-im6.q16 >/dev/null || command -v convert >/dev/null || need+=(imagemagick)
command -v gmic >/dev/null || need+=(gmic)
if ((${#need[@]})); then
  apt-get install -y --no-install-recommends "${need[@]}"
fi

# Debian's ImageMagick binary by its own name, so a wrapper named convert earlier in PATH is not
# what gets timed.
im=$(command -v convert-im6.q16 || command -v convert)

work="${1:-$(mktemp -d)}"
mkdir -p "$work"
cd "$work"

# 16-bit test pictures: gradients with noise, as in the benchmark.
make_image() {
  "$im" -size "$1" -depth 16 gradient:'rgb(8000,6000,30000)-rgb(58000,56000,30000)' \
    -attenuate 0.05 +noise Uniform -depth 16 "$2"
}
[[ -f big.tif ]] || make_image 6000x4000 big.tif
[[ -f small.tif ]] || make_image 1732x1155 small.tif

# Runs a command three times and prints the best wall time in milliseconds.
best_ms() {
  local best=""
  for _ in 1 2 3; do
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    local ms=$(((t1 - t0) / 1000000))
    if [[ -z "$best" || $ms -lt $best ]]; then best=$ms; fi
  done
  echo "$best"
}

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
