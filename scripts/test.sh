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

cmake --preset windows
cmake --build --preset windows

. "$root/scripts/wine-env.sh"
trap kaz7_wine_stop EXIT INT TERM
kaz7_wine_start
ctest --preset windows
kaz7_wine_stop
trap - EXIT INT TERM

"$root/scripts/fuzz.sh" "${KAZ7_FUZZ_SECONDS:-60}"
echo "all tests passed"
