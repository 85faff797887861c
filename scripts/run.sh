#!/bin/sh
# Builds config.exe, puts it with a stand-in game into a sample game folder and opens it
# under Wine (Japanese locale, a fresh prefix of the word size this machine's Wine runs). With a display, the launcher is
# yours to try; it ends when you close it. Without one, a virtual display is started, a
# picture of the dialog is saved, and the launcher is closed again.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
"$root/scripts/install-deps.sh"

. "$root/scripts/wine-env.sh"
# The shipped launcher is the 32-bit program; where this machine's Wine runs only 64-bit
# programs, the same sources built as a 64-bit program are shown instead.
kaz7_pick_preset
# The prefix is booted (where none is kept yet) while the programs are built.
kaz7_wine_prepare &
booting=$!
cmake --preset "$KAZ7_PRESET"
# Only the launcher and what shows it: the stand-in game and the helper that waits for the
# dialog to be painted and closes it.
cmake --build --preset "$KAZ7_PRESET" -j2 --target config kaz7_stub_game dialog_picture
wait "$booting"

build="$root/build/$KAZ7_PRESET"
sample="$root/build/sample-game"
had_display=${DISPLAY:-}

trap kaz7_wine_stop EXIT INT TERM
kaz7_wine_start

if [ -n "$had_display" ]; then
    mkdir -p "$sample"
    cp "$build/launcher/config.exe" "$sample/config.exe"
    cp "$build/tests/e2e/kaz7_stub_game.exe" "$sample/kaz7.exe"
    echo "sample game folder: $sample"
    status=0
    wine "$sample/config.exe" || status=$?
    echo "config.exe ended with exit code $status"
    if [ -f "$sample/started.txt" ]; then
        echo "the game was started; its record:"
        cat "$sample/started.txt"
    fi
else
    picture="$root/build/launcher-dialog.png"
    sh "$root/tests/e2e/show_dialog.sh" "$build/launcher/config.exe" \
        "$build/tests/e2e/kaz7_stub_game.exe" "$build/tests/e2e/dialog_picture.exe" \
        "$picture" "$sample"
    echo "sample game folder: $sample"
fi
