#!/bin/sh
# Builds everything and runs every test: host unit tests (ASan, UBSan), the Windows
# build and its tests under Wine, and a short fuzzing run. Installs what it needs.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
"$root/scripts/install-deps.sh"

cmake --preset host
cmake --build --preset host
ctest --preset host -j2

# The shipped 32-bit program, always, and its check as a player receives it (on the host,
# so on every machine). Its Windows tests run under Wine in the build this machine's Wine
# runs: that same one, or the same sources built as 64-bit programs.
cmake --preset windows
cmake --build --preset windows
ctest --preset windows -L shipped

. "$root/scripts/wine-env.sh"
kaz7_pick_preset
if [ "$KAZ7_PRESET" != windows ]; then
    cmake --preset "$KAZ7_PRESET"
    cmake --build --preset "$KAZ7_PRESET"
fi
trap kaz7_wine_stop EXIT INT TERM
kaz7_wine_start
ctest --preset "$KAZ7_PRESET" -LE shipped
kaz7_wine_stop
trap - EXIT INT TERM

"$root/scripts/fuzz.sh" "${KAZ7_FUZZ_SECONDS:-60}"
echo "all tests passed"
