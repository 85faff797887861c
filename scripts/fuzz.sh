#!/bin/sh
# Builds the settings fuzzers with clang (ASan, UBSan) and runs each for a bounded time,
# starting from the committed corpus. Usage: scripts/fuzz.sh [seconds per target]
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target settings_load_fuzz settings_roundtrip_fuzz
# Scratch files on a memory file system when there is one: the save forces its file to disk.
scratch=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm
work=$(mktemp -d "$scratch/kaz7-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
half=$((seconds / 2 > 0 ? seconds / 2 : 1))
for target in settings_load_fuzz settings_roundtrip_fuzz; do
    mkdir -p "$work/$target"
    # New inputs go to the scratch folder; the committed corpus is only read.
    status=0
    TMPDIR="$work" "build/fuzz/fuzz/$target" -max_total_time="$half" -max_len=4096 \
        -artifact_prefix="$work/" -print_final_stats=1 "$work/$target" fuzz/corpus \
        >"$work/$target.log" 2>&1 || status=$?
    grep -E '^(Done|stat::number_of_executed_units)' "$work/$target.log" | sed "s/^/$target: /"
    if [ "$status" -ne 0 ]; then
        cat "$work/$target.log"
        mkdir -p build/fuzz/findings
        cp "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* build/fuzz/findings/ 2>/dev/null || true
        echo "$target found a fault; inputs kept in build/fuzz/findings" >&2
        exit 1
    fi
done
