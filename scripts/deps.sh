#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need,
# when they are missing. Safe to run again: it installs nothing that is there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # Qt's own dialogs and menus in Italian.
  qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick fonts-dejavu-core python3
  # A session bus and the accessibility bus, for what assistive
  # technology receives from the window.
  dbus-daemon dbus-bin at-spi2-core
  # The Debian package and its checks: dpkg-shlibdeps, the validators,
  # manual pages, and a renderer for the scalable icon.
  dpkg-dev lintian desktop-file-utils appstream man-db librsvg2-bin
  # Real PGN input for the notation tests: pgn-extract's ECO file.
  pgn-extract
  # A real UCI engine for the tests of external engines.
  stockfish
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
echo "Installing missing packages: ${missing[*]}"
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
