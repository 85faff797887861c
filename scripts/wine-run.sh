#!/bin/sh
# ctest's emulator for the Windows test programs: runs one under Wine in the prefix and
# display that scripts/wine-env.sh prepared: a slot of its own when the tests run side by
# side.
. "$(dirname "$0")/wine-env.sh"
kaz7_wine_rerun_in_slot "$0" "$@"
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
    echo "wine-run: no Wine environment; run the tests through scripts/test.sh" >&2
    exit 1
fi
# Where Wine runs no 32-bit programs, say so plainly instead of Wine's loader errors.
if [ "${KAZ7_WINE_BITS:-32}" = 64 ] && [ -f "$1" ]; then
    pe=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
    machine=$(od -An -tx2 -j$((pe + 4)) -N2 "$1" | tr -d ' ')
    if [ "$machine" = 014c ]; then
        echo "wine-run: $1 is a 32-bit program and this machine's Wine runs only 64-bit ones;" \
            "run the windows64 preset (ctest --preset windows64)" >&2
        exit 1
    fi
fi
exec wine "$@"
