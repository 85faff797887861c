#!/bin/sh
# What a reading of a button-number box's controller costs on the system's DirectInput
# under Wine, with and without the read of the buffered events (bench/startup/reading_cost.cpp;
# the system keyboard stands in for a game controller, which these machines lack).
# Usage: scripts/bench-reading.sh [readings per round, default 20000] [rounds, default 7]
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
. "$root/scripts/wine-env.sh"
kaz7_pick_preset "${KAZ7_BENCH_PRESET:-}"
build=build/$KAZ7_PRESET-bench
cmake --preset "$KAZ7_PRESET" -B "$build" -DKAZ7_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target reading_cost >/dev/null
trap 'kaz7_wine_stop' EXIT INT TERM
kaz7_wine_start
wine "$build/bench/startup/reading_cost.exe" "${1:-20000}" "${2:-7}"
