#!/bin/sh
# Wall time of LoadIni against libinih and of SaveIni against a bare safe write, in one
# Google Benchmark run (optimised build, no sanitizers). Extra arguments go to the
# benchmark program.
set -eu
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench -j2 --target settings_bench >/dev/null
exec build/bench/bench/settings_bench --benchmark_repetitions=5 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_color=false "$@"
