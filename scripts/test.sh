#!/bin/sh
# Builds everything and runs every test: host unit tests (ASan, UBSan), the Windows
# build and its tests under Wine, and a short fuzzing run. Installs what it needs.
# Prints how long each step took, and the total.
#
# What waits overlaps what computes. The host build, its tests and the fuzzers' build run
# in the background at a lower processor priority, from the moment their packages are
# there, and take the time the rest leaves: the package installs, the Windows build and
# the Windows tests, which mostly wait for Wine. The prefixes the Windows tests copy are
# booted while the Windows programs are built. The Windows tests run side by side, each in
# a slot of its own (scripts/wine-env.sh); those that check how long something takes run
# one at a time at a higher priority than the rest. The fuzzers run last, on their own, for their
# full time.
#   KAZ7_WINE_JOBS      Windows tests at once (default 5: one timing test and four others)
#   KAZ7_FUZZ_SECONDS   fuzzing time, split between the two targets (default 60)
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
. "$root/scripts/wine-env.sh"
logs="$root/build/test-logs"
rm -rf "$logs"
mkdir -p "$logs"

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", b - a }'; }
run_started=$(now)
# Each step's time, a line each, in the order they end.
: >"$logs/steps"
# A process and everything it started, children first, so none is left to go on.
end_tree() {
    for child in $(pgrep -P "$1" 2>/dev/null); do end_tree "$child"; done
    kill "$1" 2>/dev/null || true
}
# At the end, also after a failure: the background steps still running ended (a build left
# behind would go on writing into this folder's logs and build), Wine's displays and servers
# ended, and the times.
host=""
wine=""
finish() {
    finish_status=$?
    # Once: the subshells below would run it again.
    trap - EXIT
    for job in $host $wine; do end_tree "$job"; done
    kaz7_wine_stop
    if [ "$finish_status" = 0 ]; then echo "all tests passed"; else echo "test: FAILED" >&2; fi
    echo "step times, as they ended:"
    cat "$logs/steps"
    printf '  %-50s %5s s\n' "total" "$(seconds "$run_started" "$(now)")"
    exit "$finish_status"
}
trap finish EXIT
trap 'exit 130' INT TERM
# timed <name> <command>...: runs the command, says how long it took and notes that for
# the summary; also in the background.
timed() {
    timed_name=$1
    shift
    timed_started=$(now)
    timed_status=0
    "$@" || timed_status=$?
    timed_took=$(seconds "$timed_started" "$(now)")
    timed_failed=""
    [ "$timed_status" = 0 ] || timed_failed=" (FAILED)"
    echo "== $timed_name: $timed_took s$timed_failed"
    printf '  %-50s %5s s%s\n' "$timed_name" "$timed_took" "$timed_failed" >>"$logs/steps"
    return "$timed_status"
}
# background <name> lower|normal <command>...: runs the command in the background at that
# processor priority, its output to $logs/<name>.log.
background() {
    background_name=$1
    background_nice=0
    [ "$2" = lower ] && background_nice=10
    shift 2
    (
        renice -n "$background_nice" -p "$(exec sh -c 'echo $PPID')" >/dev/null
        "$@" >"$logs/$background_name.log" 2>&1
    ) &
}
# join <name> <pid>: waits for a background job; on failure shows its output and stops.
join() {
    join_status=0
    wait "$2" || join_status=$?
    if [ "$join_status" -ne 0 ]; then
        cat "$logs/$1.log"
        echo "test: $1 failed" >&2
        exit 1
    fi
}

# The host world: built and tested under the sanitizers, and the fuzzers built.
host_world() {
    timed "host build (ASan, UBSan; in the background)" \
        sh -c 'cmake --preset host && cmake --build --preset host'
    timed "host tests (in the background)" ctest --preset host -j2
    timed "fuzz build (in the background)" "$root/scripts/fuzz.sh" build
}
# Wine and the rest, then the prefixes the Windows tests copy, booted.
wine_ready() {
    timed "other packages (Wine; in the background)" "$root/scripts/install-deps.sh"
    timed "booted prefixes (in the background)" kaz7_wine_prepare "$root"
}

timed "packages of the host build" "$root/scripts/install-deps.sh" host
background host lower host_world
host=$!
timed "packages of the Windows build and the fuzzers" "$root/scripts/install-deps.sh" cross
background wine normal wine_ready
wine=$!

# The shipped 32-bit program, always, and its check as a player receives it (on the host,
# so on every machine). Its Windows tests run under Wine in the build this machine's Wine
# runs: that same one, or the same sources built as 64-bit programs.
timed "windows build" sh -c 'cmake --preset windows && cmake --build --preset windows'
timed "shipped program's check" ctest --preset windows -L shipped

join wine "$wine"
wine=""
grep '^== ' "$logs/wine.log"
kaz7_pick_preset
if [ "$KAZ7_PRESET" != windows ]; then
    timed "$KAZ7_PRESET build" sh -c "cmake --preset $KAZ7_PRESET && cmake --build --preset $KAZ7_PRESET"
fi

jobs=${KAZ7_WINE_JOBS:-5}
windows_tests() {
    kaz7_wine_start "$jobs" || return 1
    ctest --preset "$KAZ7_PRESET" -LE shipped -j "$jobs"
}
timed "Windows tests under Wine ($jobs at once)" windows_tests
kaz7_wine_stop

join host "$host"
host=""
grep -E '^== |tests passed|tests failed' "$logs/host.log"

timed "fuzz run (both targets at once)" "$root/scripts/fuzz.sh" "${KAZ7_FUZZ_SECONDS:-60}"
