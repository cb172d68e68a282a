# Shared part of the peer timing scripts (sourced, not run): installs the Debian tools through apt
# when missing, makes the 16-bit test pictures the filter benchmarks use (24 MP and 2 MP,
# gradients with noise) and times commands.

# Debian's ImageMagick binary by its own name, so a wrapper named convert earlier in PATH is not
# what gets timed.
im=""

make_image() {
  "$im" -size "$1" -depth 16 gradient:'rgb(8000,6000,30000)-rgb(58000,56000,30000)' \
    -attenuate 0.05 +noise Uniform -depth 16 "$2"
}

# peers_setup WORK_FOLDER [COMMAND:PACKAGE ...]: ImageMagick and the listed tools installed, the
# work folder made current with big.tif and small.tif in it.
peers_setup() {
  local work=$1
  shift
  local need=() pair
  command -v convert-im6.q16 >/dev/null || command -v convert >/dev/null || need+=(imagemagick)
  for pair in "$@"; do
    command -v "${pair%%:*}" >/dev/null || need+=("${pair#*:}")
  done
  if ((${#need[@]})); then
    apt-get install -y --no-install-recommends "${need[@]}"
  fi
  im=$(command -v convert-im6.q16 || command -v convert)
  mkdir -p "$work"
  cd "$work"
  [[ -f big.tif ]] || make_image 6000x4000 big.tif
  [[ -f small.tif ]] || make_image 1732x1155 small.tif
}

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
