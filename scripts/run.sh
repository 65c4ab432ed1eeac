#!/usr/bin/env bash
# Builds and starts Talvic Quadrilo. Installs the Debian packages it misses
# first (apt-get as root, sudo otherwise); safe to run again. Arguments are
# passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

# The program is a desktop window: without a display there is nothing to
# build it for yet, so say so before installing or building anything.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no graphical display found (DISPLAY and WAYLAND_DISPLAY are empty)." >&2
  echo "Start Talvic Quadrilo from a desktop session, or over ssh -X." >&2
  exit 1
fi

bash scripts/deps.sh

# The same build folder and options as the test command, so that the two
# share one build.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"$(nproc)" --target talvic-quadrilo
exec build/release/ChessPrg/talvic-quadrilo "$@"
