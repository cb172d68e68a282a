# Shared part of the peer timing scripts (sourced, not run): installs the Debian tools through apt
# when missing, makes the 16-bit test pictures of the filter benchmarks (24 MP and 2 MP, the same
# samples as filter_bench.h, written by peers_image.py) and times commands.
#
# Settings from the environment, so that long sets can be split into short timed runs:
#   SIZES  the pictures to time, in order (default "big small": 24 MP, then 2 MP; empty: none,
#          only the set-up)
#   ONLY   an extended regular expression: peer() times only the lines whose label matches; labels
#          begin with the tool, e.g. ONLY='^gmic' for G'MIC's read + write line and all its peers
#   RUNS   runs of each command (default 3): peer() prints the best and the median
#   LIMIT  seconds one run may take (default 300); a slower command is stopped and not repeated

# Debian's ImageMagick binary by its own name, so a wrapper named convert earlier in PATH is not
# what gets timed.
im=""

peers_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
sizes=${SIZES-big small}
only=${ONLY:-}
runs=${RUNS:-3}
limit=${LIMIT:-300}

# make_image WIDTH HEIGHT FILE: the benchmarks' picture as an uncompressed 16-bit TIFF.
make_image() {
  python3 "$peers_dir/peers_image.py" "$1" "$2" "$3.ppm"
  "$im" "$3.ppm" -depth 16 -compress None "$3"
  rm -f "$3.ppm"
}

# peers_setup WORK_FOLDER [COMMAND:PACKAGE ...]: ImageMagick and the listed tools installed, the
# work folder made current with big.tif and small.tif in it.
peers_setup() {
  local work=$1
  shift
  local need=() pair
  command -v convert-im6.q16 >/dev/null || need+=(imagemagick)
  command -v python3 >/dev/null || need+=(python3)
  for pair in "$@"; do
    command -v "${pair%%:*}" >/dev/null || need+=("${pair#*:}")
  done
  if ((${#need[@]})); then
    apt-get install -y --no-install-recommends "${need[@]}"
  fi
  im=$(command -v convert-im6.q16 || command -v convert)
  mkdir -p "$work"
  cd "$work"
  [[ -f big.tif ]] || make_image 6000 4000 big.tif
  [[ -f small.tif ]] || make_image 1732 1155 small.tif
}

# Runs a command three times and prints the best wall time in milliseconds, or "failed" when a
# run fails (a tool that gives up early must not read as fast).
best_ms() {
  local best=""
  for _ in 1 2 3; do
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo failed; return; }
    t1=$(date +%s%N)
    local ms=$(((t1 - t0) / 1000000))
    if [[ -z "$best" || $ms -lt $best ]]; then best=$ms; fi
  done
  echo "$best"
}

# peer LABEL COMMAND...: runs COMMAND RUNS times (unless ONLY leaves LABEL out) and prints a line
# with the best and the median wall time in milliseconds. A run that fails ends the line with
# "failed (exit N)"; a run over LIMIT seconds is stopped, the line reads ">LIMIT s" and the
# command is not run again.
peer() {
  local label=$1
  shift
  if [[ -n $only && ! $label =~ $only ]]; then return 0; fi
  local ms=() rc t0 t1 i
  for ((i = 0; i < runs; ++i)); do
    rc=0
    t0=$(date +%s%N)
    timeout --foreground "$limit" "$@" >/dev/null 2>&1 || rc=$?
    t1=$(date +%s%N)
    if ((rc == 124)); then
      printf '%-52s %9s %9s\n' "$label" ">${limit} s" "stopped"
      return 0
    elif ((rc != 0)); then
      printf '%-52s %9s %9s\n' "$label" "failed" "(exit $rc)"
      return 0
    fi
    ms+=($(((t1 - t0) / 1000000)))
  done
  mapfile -t ms < <(printf '%s\n' "${ms[@]}" | sort -n)
  local median=${ms[runs / 2]}
  ((runs % 2)) || median=$(((ms[runs / 2 - 1] + ms[runs / 2]) / 2))
  printf '%-52s %9s %9s\n' "$label" "${ms[0]}" "$median"
}

# peer_header IMAGE: the head line of one picture's table.
peer_header() {
  printf '== %s (%s runs; wall ms, the read + write lines included in every other line)\n' "$1" "$runs"
  printf '%-52s %9s %9s\n' "command" "best" "median"
}
