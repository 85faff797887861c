#!/bin/sh
# Runs a Windows test program under Wine as an unprivileged user, so that a read-only
# file refuses writing as it does on Windows (root writes it anyway):
#   as_unprivileged.sh <program.exe> [arguments...]
# Run as root, it makes the user "kaz7-e2e" if needed, a Wine prefix of that user's own
# in the display of the caller, and copies every argument ending in ".exe" to where that
# user can read it. Run as anyone else, it runs the program directly. The program runs in
# the caller's locale (LANG, LC_ALL), or in the Japanese one when none is set.
#   as_unprivileged.sh --prepare
# makes the user and the booted prefix its runs copy, as root, and nothing else: the first
# run need not boot one (ten seconds and more).
set -eu
# In a display of its own when the tests run side by side.
. "$(dirname "$0")/../../scripts/wine-env.sh"
[ "${1:-}" = --prepare ] || kaz7_wine_rerun_in_slot "$0" "$@"
if [ "$(id -u)" -ne 0 ]; then
    [ "${1:-}" = --prepare ] && exit 0
    exec wine "$@"
fi
user=kaz7-e2e
if ! id -u "$user" >/dev/null 2>&1; then
    useradd --create-home --shell /usr/sbin/nologin "$user" 2>/dev/null || id -u "$user" >/dev/null
fi
work=$(mktemp -d /tmp/kaz7-unprivileged.XXXXXX)
mkdir "$work/bin" "$work/prefix"
cp "$(dirname "$0")/../../scripts/wine-env.sh" "$work/bin/"
count=$#
for arg in "$@"; do
    case "$arg" in
        *.exe) cp "$arg" "$work/bin/"; arg="$work/bin/$(basename "$arg")" ;;
    esac
    set -- "$@" "$arg"
done
shift "$count"
chown -R "$user" "$work"

# The user's prefix is a copy of a booted one of its own, as the caller's is. In a slot of a
# run side by side (scripts/wine-env.sh) it is made once, on the slot's first such run,
# and kept for its later ones, as the slot's own prefix is: a copy is over 500 MB.
prefix="$work/prefix"
kept=""
if [ -n "${KAZ7_WINE_SLOT:-}" ] && [ -d "${KAZ7_WINE_SLOTS_DIR:-}" ]; then
    kept="$KAZ7_WINE_SLOTS_DIR/$KAZ7_WINE_SLOT-unprivileged.made"
    if [ -f "$kept" ]; then
        prefix=$(cat "$kept")
        kept=""
    else
        prefix=$(mktemp -d /tmp/kaz7-unprivileged-prefix.XXXXXX)
        chown "$user" "$prefix"
    fi
fi

lang=${LC_ALL:-${LANG:-ja_JP.UTF-8}}
wine=$(command -v wine)
wineserver=$(command -v wineserver)
as_user() {
    runuser -u "$user" -- env HOME="$(getent passwd "$user" | cut -d: -f6)" \
        PATH="$PATH" DISPLAY="${DISPLAY:-}" WINEPREFIX="$prefix" WINEARCH="${WINEARCH:-win32}" \
        ${WINELOADER:+WINELOADER="$WINELOADER"} \
        WINEDEBUG=-all LANG="$lang" LC_ALL="$lang" "$@"
}
cleanup() {
    as_user "$wineserver" -k >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

if [ "${1:-}" = --prepare ]; then
    as_user sh -c '. "$1" && kaz7_wine_template' sh "$work/bin/wine-env.sh"
    exit
fi

if [ "$prefix" = "$work/prefix" ] || [ -n "$kept" ]; then
    as_user sh -c '. "$1" && kaz7_wine_copy_template "$WINEPREFIX"' sh "$work/bin/wine-env.sh"
    # kaz7_wine_stop removes it with the slot.
    [ -z "$kept" ] || echo "$prefix" >"$kept"
fi
as_user "$wine" "$@"
