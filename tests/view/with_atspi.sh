#!/usr/bin/env bash
# Runs a program as it runs on a desktop with a screen reader: on its own
# virtual X display, with a session bus and the accessibility bus. Every
# process it starts ends with it.
#   with_atspi.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
work=$(mktemp -d)
cleanup() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }

export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 XDG_RUNTIME_DIR="$work"
chmod 700 "$work"
exec 3>&-
dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher=$!
  status=0
  "$@" || status=$?
  kill "$launcher" 2>/dev/null || true
  exit "$status"' _ "$@" 2> >(grep -v "fd limit" >&2)
