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

# The shipped 32-bit program, always; its Windows tests run under Wine where Wine runs
# 32-bit programs, else the same tests built as 64-bit programs run.
cmake --preset windows
cmake --build --preset windows

. "$root/scripts/wine-env.sh"
preset=windows
if [ "$(kaz7_wine_bits)" = 64 ]; then
    echo "this machine runs no 32-bit programs: the Windows tests run as 64-bit programs"
    preset=windows64
    cmake --preset windows64
    cmake --build --preset windows64
fi
trap kaz7_wine_stop EXIT INT TERM
kaz7_wine_start
ctest --preset "$preset"
kaz7_wine_stop
trap - EXIT INT TERM

"$root/scripts/fuzz.sh" "${KAZ7_FUZZ_SECONDS:-60}"
echo "all tests passed"
