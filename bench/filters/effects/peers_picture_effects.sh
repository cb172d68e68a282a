#!/usr/bin/env bash
# Times the Debian peer tools of the picture effects (bench_picture_effects: kaleidoscope,
# polygonise, cubism, Mandelbrot, pointillism) on the images the filter benchmarks use (24 MP and
# 2 MP, 16 bits per channel). Installs them through apt when missing. The slow gmic commands run
# once, stopped after LIMIT seconds (default 600); the time then reads ">LIMIT000".
# Usage: bench/filters/effects/peers_picture_effects.sh [work folder]
set -euo pipefail
source "$(dirname "$0")/../peers_common.sh"
peers_setup "${1:-$(mktemp -d)}" gmic:gmic
limit=${LIMIT:-600}

# Runs a command once under the time limit and prints its wall time in milliseconds.
once_ms() {
  local t0 t1 rc=0
  t0=$(date +%s%N)
  timeout "$limit" "$@" >/dev/null 2>&1 || rc=$?
  t1=$(date +%s%N)
  if [[ $rc -eq 124 ]]; then echo ">${limit}000"; else echo $(((t1 - t0) / 1000000)); fi
}

for img in big small; do
  echo "== $img.tif"
  printf '%-48s %8s ms\n' "convert (read + write only)" "$(best_ms "$im" "$img.tif" out.tif)"
  printf '%-48s %8s ms\n' "gmic (read + write only)" "$(best_ms gmic "$img.tif" -o out.tif)"
  printf '%-48s %8s ms\n' "convert -paint 4" "$(once_ms "$im" "$img.tif" -paint 4 out.tif)"
  printf '%-48s %8s ms\n' "gmic kaleidoscope 0.5,0.5,0,100,1" \
    "$(once_ms gmic "$img.tif" kaleidoscope 0.5,0.5,0,100,1 -o out.tif)"
  printf '%-48s %8s ms\n' "gmic polygonize 100" "$(once_ms gmic "$img.tif" polygonize 100 -o out.tif)"
  printf '%-48s %8s ms\n' "gmic cubism 20,10,90,0.7,0" \
    "$(once_ms gmic "$img.tif" cubism 20,10,90,0.7,0 -o out.tif)"
  printf '%-48s %8s ms\n' "gmic mandelbrot -2,-2,2,2,256" \
    "$(once_ms gmic "$img.tif" mandelbrot -2,-2,2,2,256 -o out.tif)"
done
