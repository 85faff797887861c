#!/bin/sh
# ctest's emulator for the Windows test programs: runs one under Wine in the prefix and
# display that scripts/wine-env.sh prepared.
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
    echo "wine-run: no Wine environment; run the tests through scripts/test.sh" >&2
    exit 1
fi
exec wine "$@"
