#!/bin/bash
# Plants each known fault in turn and checks that the tests meant for it fail.
#
#   tests/faults/run.sh            every fault in faults.tsv
#   tests/faults/run.sh 05 flush   only the faults whose patch name holds one of the words
#
# faults.tsv, one fault a line, tab-separated: the patch (in this folder), what it breaks,
# the ctest -R regex of the tests that should catch it, and where they run: host; windows64
# for tests under Wine, run in the build this machine's Wine runs (windows where it runs
# 32-bit programs); or shipped for the checks of the shipped 32-bit program, which run on
# the host in the windows build on every machine. Each patch is applied to the clean tree,
# the preset is rebuilt and the tests run; the patch is always taken out again, also after
# a failure or an interrupt. A fault counts as caught when one of its tests fails, or when
# the product no longer builds (warnings are errors). Exits nonzero if a fault is not
# caught or its patch no longer applies.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cd "$root" || exit 2

# The patches are made against the committed product files; a tree with other changes to
# them would mix those into the result, and its changes could be lost on the way back.
if ! git diff --quiet HEAD -- . ":(exclude)tests/faults"; then
    echo "faults: the tree has changes outside tests/faults; commit or stash them first" >&2
    exit 2
fi

. "$root/scripts/wine-env.sh"
# The Windows faults are tested in the build this machine's Wine runs, as scripts/test.sh
# does: the shipped 32-bit one where Wine runs 32-bit programs, else the 64-bit one.
kaz7_pick_preset
windows_preset=$KAZ7_PRESET

applied=""
wine_started=0
cleanup() {
    if [ -n "$applied" ]; then
        git apply -R "$here/$applied" || echo "faults: could not take out $applied" >&2
        applied=""
    fi
    if [ "$wine_started" = 1 ]; then
        kaz7_wine_stop
        wine_started=0
    fi
}
trap cleanup EXIT
trap 'cleanup; exit 130' INT TERM

wanted() {
    [ $# -le 1 ] && return 0
    local patch=$1
    shift
    for word in "$@"; do
        case "$patch" in *"$word"*) return 0 ;; esac
    done
    return 1
}

configured=" "
configure() {
    case "$configured" in *" $1 "*) return 0 ;; esac
    cmake --preset "$1" >/dev/null || return 1
    configured="$configured$1 "
}

log="$root/build/faults"
mkdir -p "$log"
results=()
bad=0
while IFS=$'\t' read -r patch breaks regex preset; do
    case "$patch" in '' | '#'*) continue ;; esac
    wanted "$patch" "$@" || continue
    under_wine=0
    case "$preset" in
        windows | windows64) preset=$windows_preset under_wine=1 ;;
        shipped) preset=windows ;;
    esac
    name=${patch%.patch}
    if ! git apply --check "$here/$patch" 2>"$log/$name.apply"; then
        results+=("$name: PATCH NO LONGER APPLIES ($(head -1 "$log/$name.apply"))")
        bad=1
        continue
    fi
    rm -f "$log/$name.apply"
    configure "$preset" || { echo "faults: cmake --preset $preset failed" >&2; exit 2; }
    git apply "$here/$patch" && applied=$patch
    echo "== $name ($breaks): building $preset"
    if ! cmake --build --preset "$preset" >"$log/$name.build" 2>&1; then
        results+=("$name: caught by the build (see build/faults/$name.build)")
        cleanup
        continue
    fi
    if [ "$under_wine" = 1 ] && [ "$wine_started" = 0 ]; then
        # A slot for each of the two tests run at once (scripts/wine-env.sh).
        kaz7_wine_start 2 || { echo "faults: Wine did not start" >&2; exit 2; }
        wine_started=1
    fi
    failed_list="$root/build/$preset/Testing/Temporary/LastTestsFailed.log"
    rm -f "$failed_list"
    # Generous: a fault may turn a wait into a long one on a busy machine.
    ctest --preset "$preset" -R "$regex" -j2 --timeout 300 >"$log/$name.ctest" 2>&1
    run_count=$(sed -n 's/.*tests passed, [0-9]* tests failed out of \([0-9]*\).*/\1/p' \
        "$log/$name.ctest")
    if [ -z "$run_count" ] || [ "$run_count" = 0 ]; then
        results+=("$name: NOT CAUGHT (no test matches $regex)")
        bad=1
    elif [ -s "$failed_list" ]; then
        # The names without the parameter note that gtest adds to table cases.
        caught=$(cut -d: -f2- "$failed_list" | sed 's/  *#.*//' | tr '\n' ' ')
        results+=("$name: caught by ${caught% } ($(wc -l <"$failed_list") of $run_count failed)")
    else
        results+=("$name: NOT CAUGHT by $regex ($run_count tests passed)")
        bad=1
    fi
    cleanup
done <"$here/faults.tsv"
trap - EXIT INT TERM
cleanup

# The build folders again as the clean tree has them.
for preset in $configured; do
    cmake --build --preset "$preset" >"$log/clean-$preset.build" 2>&1 ||
        echo "faults: the clean tree did not build in $preset" >&2
done

echo
echo "Faults (logs in build/faults/), after ${SECONDS} s:"
printf '%s\n' "${results[@]}"
exit $bad
