#!/bin/sh
# The shipped-program check itself checked: on a program that is not the launcher it must
# fail, and name each fact that does not hold.
#   tests/shipped/check_refuses.sh <program> <fact>...   (each the start of a FAILED line)
set -u
here=$(cd "$(dirname "$0")" && pwd)
program=$1
shift
out=$(sh "$here/check_shipped_exe.sh" "$program")
status=$?
echo "$out"
missed=0
if [ "$status" != 1 ]; then
    echo "check_refuses: the check ended with $status, not 1 (a fact that does not hold)"
    missed=1
fi
for fact in "$@"; do
    if ! echo "$out" | grep -qF "FAILED: $fact"; then
        echo "check_refuses: no failure of \"$fact\""
        missed=1
    fi
done
exit $missed
