#!/bin/sh
# The long reliability run under Wine (figures in docs/reliability.md): every fault group
# once, then many kills during the save, many random sessions and many rounds of two
# launchers saving at once, all seeded; the kills and the two launchers also in a game
# folder that takes no new files; and as many saves with another program swapping the new
# file's name for a hard link.
#   scripts/reliability-long.sh [kills] [sessions] [seed] [rounds] [kills where no new files]
#   (defaults: 250 250 7 500 50; the kills in a folder that takes no new files are slower,
#   each run changing the folder's mode twice; the rounds of two launchers, in each of the
#   two folders, are where the games' reads of kaz7.ini are counted, each game reading it as
#   the game's own reader does: sharing nothing, one try)
# The test command runs the same groups with 50 kills, 50 sessions and 10 rounds (and 10
# swapped saves) from seed 7.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
kills=${1:-250}
sessions=${2:-250}
seed=${3:-7}
rounds=${4:-500}
closed_kills=${5:-50}
"$root/scripts/install-deps.sh"
# The launcher and the driver as this machine's Wine runs them: the shipped 32-bit build,
# or the same sources as 64-bit programs.
. "$root/scripts/wine-env.sh"
kaz7_pick_preset
cmake --preset "$KAZ7_PRESET" >/dev/null
cmake --build --preset "$KAZ7_PRESET" -j2

trap kaz7_wine_stop EXIT INT TERM
kaz7_wine_start

build=build/$KAZ7_PRESET
driver=$build/tests/reliability/reliability_driver.exe
programs="$build/launcher/config.exe $build/tests/e2e/kaz7_stub_game.exe"
failed=0
run() {
    echo "== $*"
    # shellcheck disable=SC2086
    sh tests/e2e/run_logged.sh "$@" $programs || failed=1
}
run sh tests/reliability/without_sigxfsz.sh wine "$driver" disk_full
run wine "$driver" held_open
run wine "$driver" busy_files
run sh tests/e2e/as_unprivileged.sh "$driver" read_only_folder
run sh tests/e2e/as_unprivileged.sh "$driver" player_file
run wine "$driver" hostile_files
run wine "$driver" kills "$seed" "$kills"
run sh tests/e2e/as_unprivileged.sh "$driver" kills_no_new_files "$seed" "$closed_kills"
run wine "$driver" sessions "$seed" "$sessions"
run wine "$driver" two_launchers "$seed" "$rounds"
run sh tests/e2e/as_unprivileged.sh "$driver" two_launchers_no_new_files "$seed" "$rounds"
run wine "$driver" new_file_swaps "$seed" "$rounds"
if [ "$failed" -ne 0 ]; then
    echo "reliability: FAILED" >&2
    exit 1
fi
echo "reliability: all passed"
