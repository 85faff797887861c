#!/bin/sh
# Installs what building and testing need on Debian 12. Safe to run again.
set -eu
if [ "$(id -u)" -ne 0 ]; then
    exec sudo "$0" "$@"
fi
export DEBIAN_FRONTEND=noninteractive
need_update=0
dpkg --print-foreign-architectures | grep -qx i386 || { dpkg --add-architecture i386; need_update=1; }
packages="cmake ninja-build g++ make clang libclang-rt-14-dev libgtest-dev \
    libbenchmark-dev libinih-dev valgrind pkg-config \
    g++-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-i686-dev \
    wine wine32:i386 xvfb xauth locales fonts-ipafont-gothic imagemagick x11-utils"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q 'install ok installed' || missing="$missing $p"
done
if [ -n "$missing" ] || [ "$need_update" = 1 ]; then
    apt-get update -q
    # shellcheck disable=SC2086
    apt-get install -y -q --no-install-recommends $packages
fi
changed=0
for loc in ja_JP.UTF-8 en_US.UTF-8; do
    grep -q "^$loc UTF-8" /etc/locale.gen 2>/dev/null || { echo "$loc UTF-8" >> /etc/locale.gen; changed=1; }
done
# Both are needed: the Windows tests run under Wine in each.
if [ "$changed" = 1 ] || ! locale -a | grep -qi '^ja_JP.utf8$' || ! locale -a | grep -qi '^en_US.utf8$'; then
    locale-gen
fi

# Some virtual machines run no 32-bit Linux programs (their kernel has no 32-bit system
# call layer), and 32-bit Wine is made of such programs. There they run under qemu's
# user-mode emulation, registered with the kernel for 32-bit x86 programs.
if ! /usr/lib/wine/wineserver32 --version >/dev/null 2>&1; then
    dpkg-query -W -f='${Status}\n' qemu-user-static 2>/dev/null | grep -q 'install ok installed' ||
        apt-get install -y -q --no-install-recommends qemu-user-static
    binfmt=/proc/sys/fs/binfmt_misc
    [ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
    if [ ! -e "$binfmt/qemu-i386" ]; then
        # ELF, 32-bit, little-endian, executable or shared object, machine 3 (i386).
        printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
            > "$binfmt/register"
    fi
    /usr/lib/wine/wineserver32 --version >/dev/null 2>&1 || {
        echo "install-deps: 32-bit programs still don't run; Wine can't work here" >&2
        exit 1
    }
fi
