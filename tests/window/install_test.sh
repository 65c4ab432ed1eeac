#!/usr/bin/env bash
# Installs the built tree into a scratch prefix and checks that the program,
# the files it reads, its desktop entry and its icons land where a Linux
# desktop and the program itself look for them.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
for f in bin/talvic-quadrilo \
         share/talvic-quadrilo/chess.hlp \
         share/talvic-quadrilo/bg001.bmp \
         share/talvic-quadrilo/bg002.bmp \
         share/applications/talvic-quadrilo.desktop \
         share/icons/hicolor/48x48/apps/talvic-quadrilo.png \
         share/icons/hicolor/64x64/apps/talvic-quadrilo.png \
         share/icons/hicolor/256x256/apps/talvic-quadrilo.png; do
  if [ -s "$prefix/$f" ]; then echo "ok - $f"; else echo "missing - $f"; status=1; fi
done
[ -x "$prefix/bin/talvic-quadrilo" ] || { echo "not executable - bin/talvic-quadrilo"; status=1; }

desktop=$prefix/share/applications/talvic-quadrilo.desktop
for key in "Type=Application" "Name=Talvic Quadrilo" "Exec=talvic-quadrilo" "Icon=talvic-quadrilo"; do
  grep -qx "$key" "$desktop" || { echo "desktop entry lacks $key"; status=1; }
done
exit $status
