#!/bin/sh
# Builds the settings fuzzers with clang (ASan, UBSan) and runs each for a bounded time,
# starting from the committed corpus. Usage: scripts/fuzz.sh [seconds, split between the
# two targets, which run side by side | build]
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target settings_load_fuzz settings_roundtrip_fuzz
# "build": only that, so that a caller can build while other work waits.
[ "$seconds" = build ] && exit 0
# Scratch files on a memory file system when there is one: the save forces its file to disk.
scratch=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm
work=$(mktemp -d "$scratch/kaz7-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
half=$((seconds / 2 > 0 ? seconds / 2 : 1))
# Each target for half the time, both at once: one processor each where there are two.
fuzz() {
    mkdir -p "$work/$1"
    # New inputs go to the scratch folder; the committed corpus is only read.
    status=0
    TMPDIR="$work" "build/fuzz/fuzz/$1" -max_total_time="$half" -max_len=4096 \
        -artifact_prefix="$work/$1-" -print_final_stats=1 "$work/$1" fuzz/corpus \
        >"$work/$1.log" 2>&1 || status=$?
    echo "$status" >"$work/$1.status"
}
for target in settings_load_fuzz settings_roundtrip_fuzz; do
    fuzz "$target" &
done
wait
found=0
for target in settings_load_fuzz settings_roundtrip_fuzz; do
    grep -E '^(Done|stat::number_of_executed_units)' "$work/$target.log" | sed "s/^/$target: /"
    if [ "$(cat "$work/$target.status")" -ne 0 ]; then
        cat "$work/$target.log"
        mkdir -p build/fuzz/findings
        cp "$work/$target"-crash-* "$work/$target"-leak-* "$work/$target"-timeout-* \
            "$work/$target"-oom-* build/fuzz/findings/ 2>/dev/null || true
        echo "$target found a fault; inputs kept in build/fuzz/findings" >&2
        found=1
    fi
done
exit "$found"
