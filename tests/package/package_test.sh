#!/usr/bin/env bash
# The installed program, as a user gets it, in either layout:
#
#   package_test.sh deb BUILD ENGINE
#       builds the Debian package from the build tree with cpack, unpacks it
#       with dpkg-deb -x into a scratch root and checks it there;
#   package_test.sh local BUILD ENGINE
#       installs the build tree with cmake --install into a scratch prefix.
#
# In both, the installed talvic-engine must give the bench signature of the
# build tree's ENGINE, both programs must answer their options before
# looking for a display, and the installed window, started on Qt's offscreen
# platform, must report (through its trace file) the help file and both
# square pictures of the installed data folder. The package is also put
# through desktop-file-validate, appstreamcli and lintian, each where it is
# installed (scripts/deps.sh installs them).
set -euo pipefail
mode=$1
build=$2
engine=$3

scratch=$(mktemp -d)
window_pid=
cleanup() {
  if [ -n "$window_pid" ]; then kill "$window_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
pass() { echo "ok - $*"; }
fail() {
  echo "not ok - $*"
  failures=$((failures + 1))
}
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

# ---- Install -----------------------------------------------------------------
root=$scratch/root
if [ "$mode" = deb ]; then
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }
  debs=("$scratch"/out/*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no single package"; exit 1; }
  deb=${debs[0]}
  version=$(dpkg-deb -f "$deb" Version)
  check "package file named talvic-quadrilo_${version}_<arch>.deb" \
    test "$(basename "$deb")" = "talvic-quadrilo_${version}_$(dpkg --print-architecture).deb"
  # From dpkg-shlibdeps: the package tools found the Qt libraries the
  # programs link.
  depends=$(dpkg-deb -f "$deb" Depends)
  for library in libqt6widgets6 libstdc++6 libc6; do
    check "depends on $library" grep -q "$library (>= " <<<"$depends"
  done
  check "recommends Qt's Italian catalogue" \
    test "$(dpkg-deb -f "$deb" Recommends)" = qt6-translations-l10n
  dpkg-deb -x "$deb" "$root"
  bindir=$root/usr/games
  datadir=$root/usr/share/games/talvic-quadrilo
  share=$root/usr/share
else
  cmake --install "$build" --prefix "$root" >/dev/null
  bindir=$root/bin
  datadir=$root/share/talvic-quadrilo
  share=$root/share
  version=$("$engine" --version | cut -d' ' -f2)
fi

# ---- Files ---------------------------------------------------------------------
for f in "$bindir/talvic-quadrilo" "$bindir/talvic-engine" \
         "$datadir/chess.hlp" "$datadir/bg001.bmp" "$datadir/bg002.bmp" \
         "$share/applications/talvic-quadrilo.desktop" \
         "$share/icons/hicolor/48x48/apps/talvic-quadrilo.png" \
         "$share/icons/hicolor/64x64/apps/talvic-quadrilo.png" \
         "$share/icons/hicolor/256x256/apps/talvic-quadrilo.png" \
         "$share/icons/hicolor/scalable/apps/talvic-quadrilo.svg" \
         "$share/metainfo/org.talvicquadrilo.TalvicQuadrilo.metainfo.xml" \
         "$share/man/man6/talvic-quadrilo.6.gz" "$share/man/man6/talvic-engine.6.gz"; do
  check "installed ${f#"$root"/}" test -s "$f"
done
for p in talvic-quadrilo talvic-engine; do
  check "$p is executable" test -x "$bindir/$p"
done
# The piece sets are inside the program: no file is shipped twice, and the
# window reads nothing from beside itself.
duplicates=$(find "$root" -type f -exec md5sum {} + | sort | uniq -w32 -D)
check "no file installed twice" test -z "$duplicates"
[ -z "$duplicates" ] || echo "$duplicates"
check "only the programs in ${bindir#"$root"/}" \
  test "$(ls "$bindir")" = "$(printf 'talvic-engine\ntalvic-quadrilo')"

if [ "$mode" = deb ]; then
  doc=$root/usr/share/doc/talvic-quadrilo
  check "copyright in the machine-readable format" \
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$doc/copyright"
  gzip -dc "$doc/changelog.gz" >"$scratch/changelog"
  check "changelog's latest entry is the package's version" \
    test "$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)" = "$version"
  for layout in "$root/usr/bin" "$root/usr/share/talvic-quadrilo"; do
    check "nothing in ${layout#"$root"/}, the other layout" test ! -e "$layout"
  done
fi
for page in talvic-quadrilo talvic-engine; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
    "$share/man/man6/$page.6.gz" 2>&1 >/dev/null)
  check "manual page $page(6) formats without warnings" test -z "$warnings"
  [ -z "$warnings" ] || echo "$warnings"
done

# ---- Options, before any display -----------------------------------------------
# run PROGRAM ARGS...: status, standard output and standard error, without a
# display.
run() {
  set +e
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$scratch" "$@" \
    >"$scratch/out.txt" 2>"$scratch/err.txt"
  status=$?
  set -e
  out=$(cat "$scratch/out.txt")
  err=$(cat "$scratch/err.txt")
}
for p in talvic-quadrilo talvic-engine; do
  run "$bindir/$p" --help
  check "$p --help: usage on standard output, status 0" \
    test "$status:${out:0:$((${#p} + 6))}:$err" = "0:Uso: $p :"
  run "$bindir/$p" --version
  check "$p --version: the package's version" test "$status:$out:$err" = "0:$p $version:"
  run "$bindir/$p" --no-such-option
  check "$p --no-such-option: one line on standard error, status 2" \
    test "$status:$out:$(wc -l <"$scratch/err.txt")" = "2::1"
done
run "$bindir/talvic-quadrilo" a.pgn b.pgn
check "talvic-quadrilo with two game files: status 2" test "$status:$out" = "2:"
run "$bindir/talvic-quadrilo"
check "talvic-quadrilo without a display: says so, status 1" test "$status:$out" = "1:" -a -n "$err"

# ---- The engine ----------------------------------------------------------------
signature() { "$1" bench | sed -n 's/^Nodes searched *: //p'; }
expected=$(signature "$engine")
installed=$(signature "$bindir/talvic-engine")
check "installed talvic-engine bench gives the build's signature ($expected)" \
  test -n "$expected" -a "$installed" = "$expected"

# ---- The window, offscreen ----------------------------------------------------------
trace=$scratch/trace.txt
# With a game file named on its command line, which it opens once shown.
printf '[White "Rossi"]\n\n1. e4 e5 2. Nf3 *\n' >"$scratch/partita.pgn"
QT_QPA_PLATFORM=offscreen TQ_TRACE_FILE=$trace HOME=$scratch XDG_RUNTIME_DIR=$scratch \
  "$bindir/talvic-quadrilo" "$scratch/partita.pgn" >"$scratch/window.log" 2>&1 &
window_pid=$!
# Bounded: a window that never gets ready fails here rather than hanging.
for _ in $(seq 300); do
  grep -qx ready "$trace" 2>/dev/null && grep -q '^list 3 ' "$trace" 2>/dev/null && break
  kill -0 "$window_pid" 2>/dev/null || break
  sleep 0.1
done
check "the installed window opens offscreen" grep -qx ready "$trace"
check "the window opened the game file named on its command line" grep -qx 'list 3 2. G1-F3' "$trace"
kill "$window_pid" 2>/dev/null || true
wait "$window_pid" 2>/dev/null || true
window_pid=
check "the window's help file is the installed one" grep -qx "helpfile $datadir/chess.hlp" "$trace"
for picture in bg001.bmp bg002.bmp; do
  check "the window loaded the installed $picture" grep -qx "picture $datadir/$picture" "$trace"
done
if [ $failures -gt 0 ]; then
  echo "Trace:"
  head -n 5 "$trace" 2>/dev/null || true
  cat "$scratch/window.log"
fi

# ---- Icons --------------------------------------------------------------------------
if command -v rsvg-convert >/dev/null && command -v compare >/dev/null; then
  # The scalable icon draws what the PNG icons show: at 256 pixels it differs
  # from the 256-pixel PNG only by the edges' antialiasing.
  rsvg-convert -w 256 -h 256 "$share/icons/hicolor/scalable/apps/talvic-quadrilo.svg" \
    -o "$scratch/icon.png"
  # compare exits 1 when the pictures differ at all; the measure is what counts.
  difference=$({ compare -metric RMSE "$scratch/icon.png" \
    "$share/icons/hicolor/256x256/apps/talvic-quadrilo.png" null: 2>&1 || true; } |
    sed 's/.*(\(.*\))/\1/')
  check "the scalable icon matches the PNG icon (RMSE $difference)" \
    awk -v d="$difference" 'BEGIN { exit !(d < 0.05) }'
else
  echo "skipped - rsvg-convert or compare not installed: the scalable icon is not rendered"
fi

# ---- Validators -----------------------------------------------------------------------
if command -v desktop-file-validate >/dev/null; then
  report=$(desktop-file-validate "$share/applications/talvic-quadrilo.desktop" 2>&1) && ok=1 || ok=0
  check "desktop-file-validate: nothing to report" test "$ok:$report" = "1:"
  [ -z "$report" ] || echo "$report"
else
  echo "skipped - desktop-file-validate not installed"
fi
if command -v appstreamcli >/dev/null; then
  # validate-tree also checks the metadata against the desktop entry it names.
  if appstreamcli validate-tree --no-net "$root" >"$scratch/appstream.log" 2>&1; then
    pass "appstreamcli validate-tree --no-net"
  else
    fail "appstreamcli validate-tree --no-net"
    cat "$scratch/appstream.log"
  fi
else
  echo "skipped - appstreamcli not installed"
fi
if [ "$mode" = deb ]; then
  if command -v lintian >/dev/null; then
    if lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1; then
      pass "lintian: no error or warning"
    else
      fail "lintian: no error or warning"
    fi
    grep -v 'running with root privileges' "$scratch/lintian.log" || true
  else
    echo "skipped - lintian not installed"
  fi
fi

echo "$mode layout: $failures failed"
[ $failures -eq 0 ]
