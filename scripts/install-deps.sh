#!/bin/sh
# Installs what building and testing need on Debian 12. Safe to run again.
#   install-deps.sh         everything
#   install-deps.sh host    only what the host build and its tests need, so that a caller
#                           can start that build while the rest is installed
#   install-deps.sh cross   and the compilers of the Windows build and of the fuzzers
set -eu
if [ "$(id -u)" -ne 0 ]; then
    exec sudo "$0" "$@"
fi
export DEBIAN_FRONTEND=noninteractive
host_packages="cmake ninja-build g++ make pkg-config libgtest-dev procps"
cross_packages="$host_packages clang libclang-rt-14-dev \
    g++-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-i686-dev"
packages="$cross_packages libbenchmark-dev libinih-dev valgrind \
    wine wine32:i386 xvfb xauth locales fonts-ipafont-gothic imagemagick x11-utils util-linux"

# The packages of $@ that are not installed yet, on stdout.
missing() {
    for p in "$@"; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q 'install ok installed' || printf ' %s' "$p"
    done
}

if [ "${1:-}" = host ] || [ "${1:-}" = cross ]; then
    # shellcheck disable=SC2086
    if [ "$1" = host ]; then missing=$(missing $host_packages); else missing=$(missing $cross_packages); fi
    if [ -n "$missing" ]; then
        apt-get update -q
        # shellcheck disable=SC2086
        apt-get install -y -q --no-install-recommends $missing
    fi
    exit 0
fi

need_update=0
dpkg --print-foreign-architectures | grep -qx i386 || { dpkg --add-architecture i386; need_update=1; }
# shellcheck disable=SC2086
missing=$(missing $packages)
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
# call layer), and 32-bit Wine is made of such programs. There the Windows tests run as
# 64-bit programs under the 64-bit Wine (scripts/wine-env.sh), built by the 64-bit
# mingw-w64 compilers.
. "$(dirname "$0")/wine-env.sh"
if [ "$(kaz7_wine_bits)" = 64 ]; then
    wide="wine64 g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev"
    # shellcheck disable=SC2086
    missing=$(missing $wide)
    # shellcheck disable=SC2086
    [ -z "$missing" ] || { apt-get update -q; apt-get install -y -q --no-install-recommends $missing; }
fi
