#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it; the arguments go to the program (a
# start while it already runs hands them to the running one and says so on the terminal). Without
# a display it runs under Xvfb.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "$(nproc)" --target lumora lumora-oclprobe lumora-imagedecode
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a "$root/build/lumora" "$@"
fi
exec "$root/build/lumora" "$@"
