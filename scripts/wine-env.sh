# Sourced: picks the word size of the Windows programs this machine's Wine runs
# (kaz7_pick_preset), starts a virtual X display (unless one is given) and prepares a fresh
# Wine prefix of that word size in the Japanese locale, and as many more of both as the
# Windows tests are to run side by side (kaz7_wine_start). kaz7_wine_stop ends them all.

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

# The booted prefix every copy is made from: made here if there is none yet, so that runs
# copying it side by side boot it once.
kaz7_wine_template() {
    template="${KAZ7_WINE_TEMPLATE:-/var/tmp/kaz7-wine-template-$(id -u)-$WINEARCH-$(wine --version | tr -c 'A-Za-z0-9.\n-' _)}"
    if [ ! -e "$template/.kaz7-booted" ]; then
        _kaz7_fresh=$(mktemp -d /var/tmp/kaz7-wine-boot.XXXXXX)
        if ! kaz7_wine_boot "$_kaz7_fresh"; then
            echo "wine-env: Wine could not boot a prefix" >&2
            rm -rf "$_kaz7_fresh"
            return 1
        fi
        touch "$_kaz7_fresh/.kaz7-booted"
        # Another run may have finished its own template first; either is as good.
        mv -T "$_kaz7_fresh" "$template" 2>/dev/null || rm -rf "$_kaz7_fresh"
    fi
}

# Fills the empty folder $1 with a copy of a booted prefix. A boot costs ten seconds and
# more, a copy one or two, so one booted prefix per user, Wine and word size is kept as a
# template.
kaz7_wine_copy_template() {
    kaz7_wine_template || return 1
    cp -a "$template/." "$1/"
    rm -f "$1/.kaz7-booted"
}

# Starts a virtual X display that picks a free number itself (other runs may be starting
# theirs right now) and prints its name once it takes clients; its process id goes to $1.
kaz7_xvfb_start() {
    _kaz7_numbers=$(mktemp /tmp/kaz7-xvfb.XXXXXX)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$_kaz7_numbers" >/dev/null 2>&1 &
    echo $! >"$1"
    _kaz7_i=0
    while [ ! -s "$_kaz7_numbers" ] && [ $_kaz7_i -lt 100 ]; do sleep 0.1; _kaz7_i=$((_kaz7_i + 1)); done
    _kaz7_n=$(cat "$_kaz7_numbers")
    rm -f "$_kaz7_numbers"
    [ -n "$_kaz7_n" ] && echo ":$_kaz7_n"
}

# A slot is one place a Windows test runs in: an X display, a prefix and that prefix's Wine
# server with its background services. Each slot is a file "<n>.env" in
# $KAZ7_WINE_SLOTS_DIR that names its display and prefix; "<n>.xvfb" and "<n>.made" say
# what kaz7_wine_stop must end and remove. Tests in different slots can't see each other:
# windows are found through the Wine server, input focus is per display.
# Slot 0 is kept for the tests that check how long something takes (KAZ7_WINE_TIMING=1 in
# their environment), one at a time; where there are more slots, the other tests run in
# those, and the timing tests, with everything they start (slot 0's server and services
# too), at a higher processor priority than the rest, so that the others take no time a
# timing check would miss. Run as root, the timing tests are raised (nice -15) and the
# rest keep the normal priority, so that other work on the machine (a build, another
# user's tests) takes none either; otherwise the rest are lowered (nice 19). With one
# slot, all runs as it comes.
# kaz7_wine_slot_up <n> <display or ""> <prefix or "">: "" starts a display or copies the
# template.
kaz7_wine_slot_up() {
    _kaz7_dir=$KAZ7_WINE_SLOTS_DIR
    _kaz7_display=$2
    if [ -z "$_kaz7_display" ]; then
        _kaz7_display=$(kaz7_xvfb_start "$_kaz7_dir/$1.xvfb") || return 1
    fi
    _kaz7_prefix=$3
    if [ -z "$_kaz7_prefix" ]; then
        _kaz7_prefix=$(mktemp -d /tmp/kaz7-wine.XXXXXX)
        echo "$_kaz7_prefix" >"$_kaz7_dir/$1.made"
        kaz7_wine_copy_template "$_kaz7_prefix" || return 1
    else
        DISPLAY=$_kaz7_display kaz7_wine_boot "$_kaz7_prefix" || return 1
    fi
    # One server, and Wine's background services, for the slot's whole life, started here
    # with no tie to our output: otherwise the services inherit the output pipe of the
    # first test program and keep it open after the program has ended.
    _kaz7_nice=""
    if [ "$_kaz7_slots" -gt 1 ]; then
        if [ "$1" = 0 ]; then _kaz7_nice=$(kaz7_wine_timing_nice); else _kaz7_nice=$(kaz7_wine_others_nice); fi
    fi
    DISPLAY=$_kaz7_display WINEPREFIX=$_kaz7_prefix $_kaz7_nice wineserver -p >/dev/null 2>&1 </dev/null
    DISPLAY=$_kaz7_display WINEPREFIX=$_kaz7_prefix $_kaz7_nice wine cmd /c exit \
        >/dev/null 2>&1 </dev/null || true
    printf 'DISPLAY=%s\nWINEPREFIX=%s\n' "$_kaz7_display" "$_kaz7_prefix" >"$_kaz7_dir/$1.env"
}

# kaz7_wine_start [slots]: prepares the Windows tests' environment: the slot 0 in this
# shell's display (a virtual one when there is none) and prefix ($KAZ7_WINEPREFIX, booted,
# or a copy of the template), exported as DISPLAY and WINEPREFIX, and as many more slots as
# asked (default 1, that one), each with a virtual display and a copy of the template.
# Windows programs run by this shell run in slot 0; kaz7_wine_in_slot gives a test a slot
# of its own.
kaz7_wine_start() {
    _kaz7_slots=${1:-1}
    KAZ7_WINE_BITS=$(kaz7_wine_bits)
    export KAZ7_WINE_BITS WINEDEBUG=-all
    kaz7_wine_use_bits "$KAZ7_WINE_BITS"
    export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
    KAZ7_WINE_SLOTS_DIR=$(mktemp -d /tmp/kaz7-slots.XXXXXX)
    export KAZ7_WINE_SLOTS_DIR
    unset KAZ7_WINE_SLOT
    kaz7_wine_template || return 1
    # The slots are made side by side: each copy and each server's start mostly waits.
    _kaz7_i=1
    _kaz7_starting=""
    while [ "$_kaz7_i" -lt "$_kaz7_slots" ]; do
        (kaz7_wine_slot_up "$_kaz7_i" "" "" || echo "wine-env: slot $_kaz7_i did not start" >&2) &
        _kaz7_starting="$_kaz7_starting $!"
        _kaz7_i=$((_kaz7_i + 1))
    done
    _kaz7_started=0
    kaz7_wine_slot_up 0 "${DISPLAY:-}" "${KAZ7_WINEPREFIX:-}" || _kaz7_started=$?
    # Only these: the caller may have other work of its own in the background.
    for _kaz7_pid in $_kaz7_starting; do wait "$_kaz7_pid" || true; done
    [ "$_kaz7_started" = 0 ] || return 1
    _kaz7_i=1
    while [ "$_kaz7_i" -lt "$_kaz7_slots" ]; do
        [ -f "$KAZ7_WINE_SLOTS_DIR/$_kaz7_i.env" ] || return 1
        _kaz7_i=$((_kaz7_i + 1))
    done
    DISPLAY=$(sed -n 's/^DISPLAY=//p' "$KAZ7_WINE_SLOTS_DIR/0.env")
    WINEPREFIX=$(sed -n 's/^WINEPREFIX=//p' "$KAZ7_WINE_SLOTS_DIR/0.env")
    export DISPLAY WINEPREFIX
}

# Boots the prefix every Wine run here copies, where it is not booted yet, in a virtual
# display of its own, so that it can be done while the programs are built.
# kaz7_wine_prepare [the repository's folder]: with it, also that of the user the read-only
# cases run as (tests/e2e/as_unprivileged.sh --prepare).
kaz7_wine_prepare() {
    kaz7_wine_use_bits "$(kaz7_wine_bits)"
    _kaz7_pidfile=$(mktemp /tmp/kaz7-xvfb-pid.XXXXXX)
    _kaz7_display=$(kaz7_xvfb_start "$_kaz7_pidfile") || return 1
    _kaz7_status=0
    (
        export DISPLAY=$_kaz7_display WINEDEBUG=-all LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
        kaz7_wine_template &&
            { [ -z "${1:-}" ] || sh "$1/tests/e2e/as_unprivileged.sh" --prepare; }
    ) || _kaz7_status=$?
    kill "$(cat "$_kaz7_pidfile")" 2>/dev/null
    rm -f "$_kaz7_pidfile"
    return "$_kaz7_status"
}

# The commands that set the priority of a timing test and its slot's server, and of the
# other tests and their slots' servers, where tests run side by side: the timing tests
# raised where that is allowed (root), else the others lowered.
kaz7_wine_timing_nice() {
    if [ "$(id -u)" = 0 ]; then echo "nice -n -15"; fi
}
kaz7_wine_others_nice() {
    if [ "$(id -u)" != 0 ]; then echo "nice -n 19"; fi
}

# How many slots kaz7_wine_start made: the most Windows tests that may run at once.
kaz7_wine_slots() {
    ls "$KAZ7_WINE_SLOTS_DIR" | grep -c '\.env$'
}

# kaz7_wine_in_slot <command>...: runs the command in a slot no other test holds (slot 0
# for a timing test or where it is the only one, another one at the lowest priority for
# the rest), waiting for one if need be, and gives its exit status. Where there are no
# slots, or this process already runs in one, the command runs as it is. The slot's lock
# is held by this shell alone, not by the programs the command leaves behind, so a slot
# is free again as soon as the command ends.
kaz7_wine_in_slot() {
    if [ -z "${KAZ7_WINE_SLOTS_DIR:-}" ] || [ -n "${KAZ7_WINE_SLOT:-}" ]; then
        "$@"
        return
    fi
    _kaz7_nice=""
    if [ "$(kaz7_wine_slots)" = 1 ]; then
        _kaz7_wanted=$KAZ7_WINE_SLOTS_DIR/0.env
    elif [ "${KAZ7_WINE_TIMING:-}" = 1 ]; then
        _kaz7_wanted=$KAZ7_WINE_SLOTS_DIR/0.env
        _kaz7_nice=$(kaz7_wine_timing_nice)
    else
        _kaz7_wanted=$(ls "$KAZ7_WINE_SLOTS_DIR"/*.env | grep -v '/0\.env$')
        _kaz7_nice=$(kaz7_wine_others_nice)
    fi
    while :; do
        for _kaz7_env in $_kaz7_wanted; do
            [ -f "$_kaz7_env" ] || continue
            _kaz7_slot=${_kaz7_env##*/}
            _kaz7_slot=${_kaz7_slot%.env}
            exec 9>>"$KAZ7_WINE_SLOTS_DIR/$_kaz7_slot.lock"
            if flock -n 9; then
                DISPLAY=$(sed -n 's/^DISPLAY=//p' "$_kaz7_env")
                WINEPREFIX=$(sed -n 's/^WINEPREFIX=//p' "$_kaz7_env")
                KAZ7_WINE_SLOT=$_kaz7_slot
                export DISPLAY WINEPREFIX KAZ7_WINE_SLOT
                _kaz7_status=0
                $_kaz7_nice "$@" 9>&- || _kaz7_status=$?
                exec 9>&-
                return "$_kaz7_status"
            fi
            exec 9>&-
        done
        sleep 0.2
    done
}

# For a script that runs Windows programs as a test: runs the script again in a slot of its
# own and exits with its status, where a slot is to be taken (kaz7_wine_in_slot); returns
# where the script may go on as it is. Call as: kaz7_wine_rerun_in_slot "$0" "$@"
kaz7_wine_rerun_in_slot() {
    if [ -n "${KAZ7_WINE_SLOTS_DIR:-}" ] && [ -z "${KAZ7_WINE_SLOT:-}" ]; then
        _kaz7_script=$1
        shift
        kaz7_wine_in_slot sh "$_kaz7_script" "$@"
        exit
    fi
}

kaz7_wine_stop() {
    if [ -n "${KAZ7_WINE_SLOTS_DIR:-}" ] && [ -d "$KAZ7_WINE_SLOTS_DIR" ]; then
        for _kaz7_env in "$KAZ7_WINE_SLOTS_DIR"/*.env; do
            [ -f "$_kaz7_env" ] || continue
            WINEPREFIX=$(sed -n 's/^WINEPREFIX=//p' "$_kaz7_env") wineserver -k >/dev/null 2>&1 || true
        done
        for _kaz7_pid in "$KAZ7_WINE_SLOTS_DIR"/*.xvfb; do
            [ -f "$_kaz7_pid" ] && kill "$(cat "$_kaz7_pid")" 2>/dev/null
        done
        for _kaz7_made in "$KAZ7_WINE_SLOTS_DIR"/*.made; do
            [ -f "$_kaz7_made" ] && rm -rf "$(cat "$_kaz7_made")"
        done
        rm -rf "$KAZ7_WINE_SLOTS_DIR"
    fi
    KAZ7_WINE_SLOTS_DIR=""
    return 0
}
