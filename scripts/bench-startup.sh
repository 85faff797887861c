#!/bin/sh
# Time from start to the visible dialog, to the painted dialog and to the dialog that
# answers (keys typed into a box take effect) under Wine: config.exe against the bare
# program (the same dialog template, built the same way, nothing else), started
# alternately. In one Wine prefix: first the painted detection checked, the bare program
# against a copy that takes 500 ms longer over its first paint (the painted medians must lie
# about 500 ms apart); then runs in a row, each of two rounds:
#   - config.exe with the system's DirectInput;
#   - config.exe with a DirectInput whose device enumeration takes 2 s: the test DLL
#     (no controllers attached) is installed as the prefix's own dinput8.dll (the
#     system's kept beside it as dinput8_saved.dll), loaded native first; its log proves
#     use.
# Each run prints its ratios to the bare program: drawn (painted) in both rounds, goal
# 1.10 at most, and answering with the slow enumeration, goal 1.15 at most.
# Usage: scripts/bench-startup.sh [starts of each per round, default 20]
#                                 [enumeration delay, ms, 2000] [runs, 3]
# The programs are built as this machine's Wine runs them (the shipped 32-bit build, or the
# same sources as 64-bit programs); KAZ7_BENCH_PRESET=windows or windows64 asks for one.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
starts=${1:-20}
delay=${2:-2000}
runs=${3:-3}
# Each dialog stays open this long after it answered, so that the launcher's opening of the
# controllers, which waits for the drawn dialog to be idle, is under way when it closes.
hold=400
. "$root/scripts/wine-env.sh"
kaz7_pick_preset "${KAZ7_BENCH_PRESET:-}"
build=build/$KAZ7_PRESET-bench
cmake --preset "$KAZ7_PRESET" -B "$build" -DKAZ7_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target config bare_dialog bare_dialog_slow_paint time_to_dialog \
    test_dinput8 >/dev/null
work=$(mktemp -d /tmp/kaz7-startup.XXXXXX)
# The prefix's own dinput8.dll back in place, for a prefix given in KAZ7_WINEPREFIX.
restore_dinput8() {
    if [ -n "${WINEPREFIX:-}" ] && [ -f "$WINEPREFIX/drive_c/windows/system32/dinput8_saved.dll" ]; then
        mv -f "$WINEPREFIX/drive_c/windows/system32/dinput8_saved.dll" \
              "$WINEPREFIX/drive_c/windows/system32/dinput8.dll"
        wine reg delete 'HKCU\Software\Wine\DllOverrides' /v dinput8 /f >/dev/null 2>&1 || true
    fi
}
trap 'restore_dinput8; kaz7_wine_stop; rm -rf "$work"' EXIT INT TERM
cp "$build/launcher/config.exe" "$build/bench/startup/bare_dialog.exe" \
   "$build/bench/startup/bare_dialog_slow_paint.exe" \
   "$build/bench/startup/time_to_dialog.exe" "$work/"
kaz7_wine_start
cd "$work"
echo "load before the runs: $(cut -d' ' -f1-3 /proc/loadavg)"

echo "== painted detection: 500 ms more in the first paint"
wine time_to_dialog.exe "$starts" bare_dialog_slow_paint.exe bare_dialog.exe | tee check.txt

system32="$WINEPREFIX/drive_c/windows/system32"
cp "$system32/dinput8.dll" "$system32/dinput8_saved.dll"
use_test_dinput8() {
    cp "$root/$build/tests/dinput8/test_dinput8.dll" "$system32/dinput8.dll"
    wine reg add 'HKCU\Software\Wine\DllOverrides' /v dinput8 /d native,builtin /f >/dev/null 2>&1
}
use_system_dinput8() {
    cp "$system32/dinput8_saved.dll" "$system32/dinput8.dll"
    wine reg delete 'HKCU\Software\Wine\DllOverrides' /v dinput8 /f >/dev/null 2>&1 || true
}
KAZ7_DINPUT8_LOG=$(wine winepath -w "$work/dinput8.log" | tr -d "\r")
KAZ7_ENUM_DELAY_MS=$delay
KAZ7_PADS=0
export KAZ7_DINPUT8_LOG KAZ7_ENUM_DELAY_MS KAZ7_PADS

painted() { sed -n 's/^ratio.*painted \([0-9.]*\).*/\1/p' "$1"; }
answered() { sed -n 's/^ratio.*answered \([0-9.]*\).*/\1/p' "$1"; }
within() { awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g ? "within" : "OVER") }'; }
run=1
while [ "$run" -le "$runs" ]; do
    echo "== run $run: config.exe, the system's DirectInput"
    use_system_dinput8
    wine time_to_dialog.exe "$starts" config.exe bare_dialog.exe "$hold" | tee "normal-$run.txt"
    echo "== run $run: config.exe, device enumeration taking $delay ms"
    use_test_dinput8
    rm -f dinput8.log
    wine time_to_dialog.exe "$starts" config.exe bare_dialog.exe "$hold" | tee "slow-$run.txt"
    used=$(grep -c ' enumerated' dinput8.log || true)
    echo "test DirectInput: $used enumerations logged for $((starts + 1)) starts of config.exe"
    [ "$used" -eq "$((starts + 1))" ] || { echo "the test DirectInput was not used by every start" >&2; exit 1; }
    run=$((run + 1))
done
use_system_dinput8
echo "load after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"

awk -v c="$(grep '^median bare_dialog_slow_paint' check.txt | sed 's/.*painted *\([0-9.]*\).*/\1/')" \
    -v b="$(grep '^median bare_dialog.exe' check.txt | sed 's/.*painted *\([0-9.]*\).*/\1/')" \
    'BEGIN { printf "painted detection: slow paint %.1f ms later than the bare program\n", c - b }'
echo "ratios to the bare program, $starts starts of each per round:"
echo "run  drawn, system DirectInput  drawn, $delay ms enumeration  answering, $delay ms enumeration"
run=1
while [ "$run" -le "$runs" ]; do
    pn=$(painted "normal-$run.txt")
    ps=$(painted "slow-$run.txt")
    as=$(answered "slow-$run.txt")
    printf '%3d  %5s (%-6s 1.10)         %5s (%-6s 1.10)             %5s (%-6s 1.15)\n' "$run" \
        "$pn" "$(within "$pn" 1.10)" "$ps" "$(within "$ps" 1.10)" "$as" "$(within "$as" 1.15)"
    run=$((run + 1))
done
