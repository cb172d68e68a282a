#!/usr/bin/env bash
# Times the Debian peer tools on the pictures the filter benchmarks use (24 MP and 2 MP, 16 bits
# per channel, the same samples), for comparison with the benchmark named above each group.
# Installs the tools through apt when missing. Every peer line includes reading and writing the
# file: the tool's "(read + write)" line shows that share. G'MIC writes 16-bit samples like its
# input (",ushort"), as the other tools do.
# Usage: bench/filters/peers.sh [work folder]   (default: a temporary folder)
# SIZES, ONLY, RUNS and LIMIT pick the pictures, the lines, the runs and the time limit of one
# run (peers_common.sh), e.g. SIZES=big ONLY='^gmic (\(read|nlmeans)' RUNS=1 LIMIT=120 peers.sh /tmp/p
set -euo pipefail
source "$(dirname "$0")/peers_common.sh"
peers_setup "${1:-$(mktemp -d)}" vips:libvips-tools gmic:gmic
# A 16-bit tone curve for vips maplut (a gamma of 1.25 over all 65536 levels).
[[ -f curve.v ]] || { vips identity id.v --ushort --size 65536 && vips gamma id.v curve.v --exponent 1.25; }

for img in $sizes; do
  peer_header "$img.tif"
  peer "convert (read + write)" "$im" "$img.tif" out.tif
  peer "vips copy (read + write)" vips copy "$img.tif" out.tif
  peer "gmic (read + write)" gmic "$img.tif" -o out.tif,ushort
  # Smoothing, local contrast, black/white point, colour and edge-preserving smoothing
  # (bench_filters).
  peer "vips gaussblur 2 (sigma 2)" vips gaussblur "$img.tif" out.tif 2
  peer "vips gaussblur 50 (sigma 50)" vips gaussblur "$img.tif" out.tif 50
  peer "convert -gaussian-blur 0x2" "$im" "$img.tif" -gaussian-blur 0x2 out.tif
  peer "convert -local-contrast 50x25" "$im" "$img.tif" -local-contrast 50x25 out.tif
  peer "convert -level 10%,90%" "$im" "$img.tif" -level 10%,90% out.tif
  peer "convert -modulate 100,125" "$im" "$img.tif" -modulate 100,125 out.tif
  peer "gmic bilateral 10,7" gmic "$img.tif" bilateral 10,7 -o out.tif,ushort
  # Sharpen, brightness/contrast/gamma, grain, tone curve and weighted black/white point
  # (bench_sharpen, bench_basictools, bench_grain, bench_gradation, bench_composites; clarity in
  # bench_soft against -local-contrast above).
  peer "vips sharpen" vips sharpen "$img.tif" out.tif
  peer "convert -unsharp 0x2+1+0" "$im" "$img.tif" -unsharp 0x2+1+0 out.tif
  peer "convert -brightness-contrast 10x20 -gamma 1.2" "$im" "$img.tif" -brightness-contrast 10x20 -gamma 1.2 out.tif
  peer "convert -attenuate 0.5 +noise Gaussian" "$im" "$img.tif" -attenuate 0.5 +noise Gaussian out.tif
  peer "vips maplut (16-bit curve)" vips maplut "$img.tif" out.tif curve.v
  peer "convert -contrast-stretch 1%x1%" "$im" "$img.tif" -contrast-stretch 1%x1% out.tif
  # Distortions and shake reduction (bench_distort, bench_kernelsharpen) and adaptive sharpening
  # (bench_gradientsharpen, also against vips sharpen above).
  peer "convert -distort SRT 30" "$im" "$img.tif" -distort SRT 30 out.tif
  peer "vips rotate 30" vips rotate "$img.tif" out.tif 30
  peer "convert -swirl 90" "$im" "$img.tif" -swirl 90 out.tif
  peer "convert -distort Barrel 0,0,-0.2" "$im" "$img.tif" -distort Barrel 0,0,-0.2 out.tif
  peer "gmic deblur_richardsonlucy 2,10" gmic "$img.tif" deblur_richardsonlucy 2,10 -o out.tif,ushort
  peer "convert -adaptive-sharpen 0x2" "$im" "$img.tif" -adaptive-sharpen 0x2 out.tif
  # De-noise, painting and drawing (bench_denoise, bench_painting; the NLM sharpen filters
  # against vips sharpen above).
  peer "gmic nlmeans 2,3,10" gmic "$img.tif" nlmeans 2,3,10 -o out.tif,ushort
  peer "convert -paint 4" "$im" "$img.tif" -paint 4 out.tif
  peer "gmic pencilbw 0.3,60" gmic "$img.tif" pencilbw 0.3,60 -o out.tif,ushort
  peer "gmic cartoon 3,200,20,0.25,1.5,8" gmic "$img.tif" cartoon 3,200,20,0.25,1.5,8 -o out.tif,ushort
  peer "convert -charcoal 2" "$im" "$img.tif" -charcoal 2 out.tif
  # Median, gap-fill, greyscale and normalise filters (bench_filters; the variance de-noise
  # against gmic bilateral and the RAW geometry against -distort Barrel above).
  peer "vips rank 3 3 4 (median 3x3)" vips rank "$img.tif" out.tif 3 3 4
  peer "convert -median 3" "$im" "$img.tif" -median 3 out.tif
  peer "convert -despeckle" "$im" "$img.tif" -despeckle out.tif
  peer "convert -colorspace Gray" "$im" "$img.tif" -colorspace Gray out.tif
  peer "convert -normalize" "$im" "$img.tif" -normalize out.tif
done
