#!/usr/bin/env bash
# Times the Debian peer tools of the colour and light filters (bench_colour, bench_light) on the
# images the filter benchmarks use (24 MP and 2 MP, 16 bits per channel). Installs them through
# apt when missing.  Usage: bench/filters/colour/peers_colour.sh [work folder]
set -euo pipefail

need=()
command -v vips >/dev/null || need+=(libvips-tools)
command -v convert-im6.q16 >/dev/null || command -v convert >/dev/null || need+=(imagemagick)
if ((${#need[@]})); then
  apt-get install -y --no-install-recommends "${need[@]}"
fi
# Debian's ImageMagick binary by its own name, so a wrapper named convert earlier in PATH is not
# what gets timed.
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
# sRGB to XYZ for vips recomb (a 3x3 matrix file).
printf '3 3\n0.4124 0.3576 0.1805\n0.2126 0.7152 0.0722\n0.0193 0.1192 0.9505\n' > recomb.mat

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
