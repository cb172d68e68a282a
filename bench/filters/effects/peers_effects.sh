#!/usr/bin/env bash
# Times ImageMagick's posterize and solarize on the images the effect benchmark uses (24 MP and
# 2 MP, 16 bits per channel), for comparison with bench_effects. Installs it through apt when
# missing.  Usage: bench/filters/effects/peers_effects.sh [work folder]
set -euo pipefail

command -v convert-im6.q16 >/dev/null || command -v convert >/dev/null ||
  apt-get install -y --no-install-recommends imagemagick
im=$(command -v convert-im6.q16 || command -v convert)

work="${1:-$(mktemp -d)}"
mkdir -p "$work"
cd "$work"
make_image() {
  "$im" -size "$1" -depth 16 gradient:'rgb(8000,6000,30000)-rgb(58000,56000,30000)' \
    -attenuate 0.05 +noise Uniform -depth 16 "$2"
}
[[ -f big.tif ]] || make_image 6000x4000 big.tif
[[ -f small.tif ]] || make_image 1732x1155 small.tif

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
  printf '%-40s %6s ms\n' "convert (read + write only)" "$(best_ms "$im" "$img.tif" out.tif)"
  printf '%-40s %6s ms\n' "convert -posterize 8" "$(best_ms "$im" "$img.tif" -posterize 8 out.tif)"
  printf '%-40s %6s ms\n' "convert -solarize 50%" "$(best_ms "$im" "$img.tif" -solarize 50% out.tif)"
done
