#!/bin/sh
# Time from start to the visible dialog under Wine: config.exe against the bare program
# (the same dialog template, built the same way, nothing else), started alternately.
# Usage: scripts/bench-startup.sh [starts of each, default 21]
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
runs=${1:-21}
build=build/windows-bench
cmake --preset windows -B "$build" -DKAZ7_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target config bare_dialog time_to_dialog >/dev/null
work=$(mktemp -d /tmp/kaz7-startup.XXXXXX)
. "$root/scripts/wine-env.sh"
trap 'kaz7_wine_stop; rm -rf "$work"' EXIT INT TERM
cp "$build/launcher/config.exe" "$build/bench/startup/bare_dialog.exe" \
   "$build/bench/startup/time_to_dialog.exe" "$work/"
kaz7_wine_start
cd "$work"
wine time_to_dialog.exe "$runs" config.exe bare_dialog.exe
