#!/bin/sh
# Size of the stripped config.exe against the stripped bare dialog program.
set -eu
cd "$(dirname "$0")/.."
build=build/windows-bench
cmake --preset windows -B "$build" -DKAZ7_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target config bare_dialog >/dev/null
work=$(mktemp -d /tmp/kaz7-size.XXXXXX)
trap 'rm -rf "$work"' EXIT
for exe in "$build/launcher/config.exe" "$build/bench/startup/bare_dialog.exe"; do
    i686-w64-mingw32-strip -o "$work/$(basename "$exe")" "$exe"
done
cd "$work"
ls -l config.exe bare_dialog.exe
echo "config.exe: $(stat -c %s config.exe) bytes"
echo "ratio config.exe / bare_dialog.exe = $(awk -v a="$(stat -c %s config.exe)" -v b="$(stat -c %s bare_dialog.exe)" 'BEGIN { printf "%.3f", a / b }')"
