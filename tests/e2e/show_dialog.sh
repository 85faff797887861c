#!/bin/sh
# Opens the launcher in a sample game folder under Wine (in the display and prefix the
# caller set up), saves a picture of its dialog, and closes it with its "Exit" button:
#   show_dialog.sh <config.exe> <stub game.exe> <dialog_picture.exe> <picture.png> [folder]
# The sample folder (config.exe, and the stub game as kaz7.exe) is the given folder, or
# a temporary one that goes at the end.
set -eu
# In a display of its own when the tests run side by side: the picture is cut from it.
. "$(dirname "$0")/../../scripts/wine-env.sh"
kaz7_wine_rerun_in_slot "$0" "$@"
config=$1 stub=$2 helper=$3 picture=$4
if [ $# -ge 5 ]; then
    sample=$5
    mkdir -p "$sample"
else
    sample=$(mktemp -d /tmp/kaz7-sample.XXXXXX)
    trap 'rm -rf "$sample"' EXIT INT TERM
fi
cp "$config" "$sample/config.exe"
cp "$stub" "$sample/kaz7.exe"

wine "$sample/config.exe" &
launcher=$!
geometry=$(wine "$helper" wait-dialog | tr -d '\r')
case "$geometry" in
    *x*+*+*) ;;
    *) echo "show_dialog: $geometry" >&2; kill "$launcher" 2>/dev/null; exit 1 ;;
esac
import -window root -crop "$geometry" +repage "$picture"
wine "$helper" close-dialog
status=0
wait "$launcher" || status=$?
if [ "$status" -ne 0 ]; then
    echo "show_dialog: the launcher ended with $status" >&2
    exit 1
fi
echo "picture of the dialog: $picture"
