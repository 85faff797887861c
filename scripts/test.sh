#!/bin/sh
# Builds everything and runs every test: host unit tests (ASan, UBSan), the Windows
# build and its tests under Wine, and a short fuzzing run. Installs what it needs.
# Prints how long each step took, and the total.
#
# What waits overlaps what computes: the host build starts as soon as its own packages are
# there, while the rest (Wine, mingw-w64) is installed; the prefixes the Windows tests copy
# are booted while the Windows programs are built; the Windows tests run side by side, each
# in a slot of its own (scripts/wine-env.sh), the ones that check timing alone.
#   KAZ7_WINE_JOBS   Windows tests at once (default 4)
#   KAZ7_FUZZ_SECONDS   fuzzing time, split between the two targets (default 60)
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
. "$root/scripts/wine-env.sh"
logs="$root/build/test-logs"
mkdir -p "$logs"

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", b - a }'; }
run_started=$(now)
steps=""
# step <name> <start time>: reports a step that has ended now.
step() {
    took=$(seconds "$2" "$(now)")
    steps="$steps$(printf '  %-44s %5s s' "$1" "$took")
"
    echo "== $1: $took s"
}
# Runs "$@" in the background, its output to $logs/<name>.log and its time beside it.
background() {
    name=$1
    shift
    (
        started=$(now)
        status=0
        "$@" >"$logs/$name.log" 2>&1 || status=$?
        seconds "$started" "$(now)" >"$logs/$name.time"
        exit "$status"
    ) &
}
# Waits for a background step and reports it; on failure shows its output and stops.
join() {
    status=0
    wait "$2" || status=$?
    steps="$steps$(printf '  %-44s %5s s (beside the steps above)' "$1" "$(cat "$logs/$3.time" 2>/dev/null)")
"
    echo "== $1: $(cat "$logs/$3.time" 2>/dev/null) s, in the background"
    if [ "$status" -ne 0 ]; then
        cat "$logs/$3.log"
        echo "$1 failed" >&2
        exit 1
    fi
}

t=$(now)
"$root/scripts/install-deps.sh" host
step "packages for the host build" "$t"
background packages "$root/scripts/install-deps.sh"
packages=$!

t=$(now)
cmake --preset host
cmake --build --preset host
step "host build (ASan, UBSan)" "$t"
t=$(now)
ctest --preset host -j2
step "host tests" "$t"

join "other packages (Wine, mingw-w64, clang)" "$packages" packages
background prefixes kaz7_wine_prepare "$root"
prefixes=$!

# The shipped 32-bit program, always, and its check as a player receives it (on the host,
# so on every machine). Its Windows tests run under Wine in the build this machine's Wine
# runs: that same one, or the same sources built as 64-bit programs.
t=$(now)
cmake --preset windows
cmake --build --preset windows
step "windows build" "$t"
t=$(now)
ctest --preset windows -L shipped
step "shipped program's check" "$t"

kaz7_pick_preset
if [ "$KAZ7_PRESET" != windows ]; then
    t=$(now)
    cmake --preset "$KAZ7_PRESET"
    cmake --build --preset "$KAZ7_PRESET"
    step "$KAZ7_PRESET build" "$t"
fi
join "booted prefixes" "$prefixes" prefixes

t=$(now)
jobs=${KAZ7_WINE_JOBS:-4}
trap kaz7_wine_stop EXIT INT TERM
kaz7_wine_start "$jobs"
ctest --preset "$KAZ7_PRESET" -LE shipped -j "$jobs"
kaz7_wine_stop
trap - EXIT INT TERM
step "Windows tests under Wine ($jobs at once)" "$t"

t=$(now)
"$root/scripts/fuzz.sh" "${KAZ7_FUZZ_SECONDS:-60}"
step "fuzz build and run" "$t"

echo "all tests passed"
echo "step times:"
printf '%s' "$steps"
printf '  %-44s %5s s\n' "total" "$(seconds "$run_started" "$(now)")"
