# Sourced: picks the word size of the Windows programs this machine's Wine runs
# (kaz7_pick_preset), starts a virtual X display (unless one is given) and prepares a fresh
# Wine prefix of that word size in the Japanese locale. kaz7_wine_stop ends both.

# Which Windows programs this machine's Wine runs: 32 where 32-bit Linux programs run (the
# shipped launcher is a 32-bit program), else 64. Some virtual machines have no 32-bit
# system call layer; there the Windows tests run as 64-bit programs of the same sources,
# under the 64-bit Wine, which is then taken in place of the 32-bit one.
# 32-bit programs run through qemu's user-mode emulation don't count: Wine then takes about
# a minute of processor time for each program it starts, and its start-up hangs.
kaz7_wine_bits() {
    if [ ! -e /proc/sys/fs/binfmt_misc/qemu-i386 ] &&
        /usr/lib/wine/wineserver32 --version >/dev/null 2>&1; then
        echo 32
    else
        echo 64
    fi
}

# The build preset of the Windows programs this machine's Wine runs: windows (the shipped
# 32-bit build) or windows64. Every command that runs Windows programs takes it from here.
kaz7_wine_preset() {
    if [ "$(kaz7_wine_bits)" = 32 ]; then echo windows; else echo windows64; fi
}

# Sets KAZ7_PRESET to that preset, or to $1 where the caller was given one, and says in
# one line on stdout which it is and why.
kaz7_pick_preset() {
    KAZ7_PRESET=${1:-$(kaz7_wine_preset)}
    if [ -n "${1:-}" ]; then
        echo "Windows programs: preset $KAZ7_PRESET, as asked"
    elif [ "$KAZ7_PRESET" = windows ]; then
        echo "Windows programs: preset windows, 32-bit as shipped (this machine's Wine runs 32-bit programs)"
    else
        echo "Windows programs: preset windows64, the same sources as 64-bit programs (this machine runs no 32-bit programs)"
    fi
}

kaz7_wine_use_bits() {
    if [ "$1" = 64 ]; then
        shim=/tmp/kaz7-wine64-bin-$(id -u)
        mkdir -p "$shim"
        # Scripts, not links: the loader finds its helpers beside the name it was run by.
        # Each is written aside and renamed into place, as other runs may be using it.
        printf '#!/bin/sh\nexec /usr/lib/wine/wine64 "$@"\n' >"$shim/wine.$$"
        printf '#!/bin/sh\nexec /usr/lib/wine/wineserver64 -p0 "$@"\n' >"$shim/wineserver.$$"
        chmod 755 "$shim/wine.$$" "$shim/wineserver.$$"
        mv -f "$shim/wine.$$" "$shim/wine"
        mv -f "$shim/wineserver.$$" "$shim/wineserver"
        case ":$PATH:" in *":$shim:"*) ;; *) PATH="$shim:$PATH" ;; esac
        export PATH WINELOADER=/usr/lib/wine/wine64 WINEARCH=win64
    else
        export WINEARCH=win32
    fi
}

# Boots a prefix and sets it up for the tests. Without Mono and Gecko: nothing here needs
# them, and their installers only cost time.
kaz7_wine_boot() {
    WINEPREFIX="$1" WINEDLLOVERRIDES="mscoree,mshtml=" wine wineboot -i >/dev/null 2>&1
    # Without a window manager Wine waits about 2 s whenever a window is hidden.
    WINEPREFIX="$1" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
        >/dev/null 2>&1
    # The dialog asks for ＭＳ Ｐゴシック; the closest font here is IPA's proportional Gothic,
    # without which Wine picks a wider fixed-pitch face and the labels get cut.
    WINEPREFIX="$1" wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' \
        /d 'IPAPGothic' /f >/dev/null 2>&1
    WINEPREFIX="$1" wineserver -w || true
    # A boot that failed leaves a prefix without its registry or Windows folder.
    [ -f "$1/system.reg" ] && [ -d "$1/drive_c/windows" ]
}

# Fills the empty folder $1 with a copy of a booted prefix. A boot costs ten seconds and
# more, a copy one or two, so one booted prefix per user, Wine and word size is kept as a
# template.
kaz7_wine_copy_template() {
    template="${KAZ7_WINE_TEMPLATE:-/var/tmp/kaz7-wine-template-$(id -u)-$WINEARCH-$(wine --version | tr -c 'A-Za-z0-9.\n-' _)}"
    if [ ! -e "$template/.kaz7-booted" ]; then
        fresh=$(mktemp -d /var/tmp/kaz7-wine-boot.XXXXXX)
        if ! kaz7_wine_boot "$fresh"; then
            echo "wine-env: Wine could not boot a prefix" >&2
            rm -rf "$fresh"
            return 1
        fi
        touch "$fresh/.kaz7-booted"
        # Another run may have finished its own template first; either is as good.
        mv -T "$fresh" "$template" 2>/dev/null || rm -rf "$fresh"
    fi
    cp -a "$template/." "$1/"
    rm -f "$1/.kaz7-booted"
}
kaz7_wine_start() {
    KAZ7_XVFB_PID=""
    if [ -z "${DISPLAY:-}" ]; then
        n=90
        while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
        KAZ7_XVFB_PID=$!
        export DISPLAY=":$n"
        i=0
        while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
    fi
    KAZ7_MADE_PREFIX=""
    if [ -z "${KAZ7_WINEPREFIX:-}" ]; then
        KAZ7_MADE_PREFIX=$(mktemp -d /tmp/kaz7-wine.XXXXXX)
    fi
    export WINEPREFIX="${KAZ7_WINEPREFIX:-$KAZ7_MADE_PREFIX}"
    KAZ7_WINE_BITS=$(kaz7_wine_bits)
    export KAZ7_WINE_BITS WINEDEBUG=-all
    kaz7_wine_use_bits "$KAZ7_WINE_BITS"
    export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
    if [ -n "$KAZ7_MADE_PREFIX" ]; then
        kaz7_wine_copy_template "$WINEPREFIX"
    else
        kaz7_wine_boot "$WINEPREFIX"
    fi
    # One server, and Wine's background services, for the whole run, started here with
    # no tie to our output: otherwise the services inherit the output pipe of the first
    # test program and keep it open after the program has ended.
    wineserver -p >/dev/null 2>&1 </dev/null
    wine cmd /c exit >/dev/null 2>&1 </dev/null || true
}

kaz7_wine_stop() {
    if [ -n "${WINEPREFIX:-}" ]; then wineserver -k >/dev/null 2>&1 || true; fi
    if [ -n "${KAZ7_XVFB_PID:-}" ]; then kill "$KAZ7_XVFB_PID" 2>/dev/null || true; fi
    KAZ7_XVFB_PID=""
    if [ -n "${KAZ7_MADE_PREFIX:-}" ]; then rm -rf "$KAZ7_MADE_PREFIX"; fi
    KAZ7_MADE_PREFIX=""
    return 0
}
