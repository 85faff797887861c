#!/bin/sh
# The same pairs as scripts/bench-settings.sh counted in instructions with valgrind's
# callgrind: per call, their ratios, and the reader's instructions per byte of file.
# Usage: scripts/bench-callgrind.sh [calls per case, default 10]
set -eu
cd "$(dirname "$0")/.."
calls=${1:-10}
cmake --preset bench >/dev/null
cmake --build --preset bench -j2 --target settings_count >/dev/null
work=$(mktemp -d /tmp/kaz7-callgrind.XXXXXX)
trap 'rm -rf "$work"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$work/cg.%p" build/bench/bench/settings_count "$calls" \
    >"$work/sizes" 2>"$work/valgrind.log"
# One dump per case: its name and its instruction total.
for f in "$work"/cg.*.*; do
    name=$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")
    total=$(sed -n 's/^summary: //p' "$f")
    parse=$(callgrind_annotate --inclusive=yes --threshold=100 "$f" 2>/dev/null |
        awk '/ParseIniText\(|ini_parse_string[^_]/ { gsub(",", "", $1); print $1; exit }')
    echo "$name $total ${parse:-0}"
done | sort >"$work/counts"
awk -v calls="$calls" '
    FILENAME ~ /sizes$/ { size[$1] = $2; order[++nf] = $1; next }
    { ir[$1] = $2 / calls; parse[$1] = $3 / calls }
    END {
        printf "%-30s %14s %14s %10s\n", "case", "Ir per call", "parse only", "Ir/byte"
        split("LoadIni inih SaveIni save_floor", t, " ")
        for (i = 1; i <= nf; i++) for (k = 1; k <= 4; k++) {
            f = order[i]; n = t[k] "/" f
            printf "%-30s %14.0f %14s %10s\n", n, ir[n],
                   (k <= 2 ? sprintf("%.0f", parse[n]) : "-"),
                   (k <= 2 ? sprintf("%.2f", ir[n] / size[f]) : "-")
        }
        for (i = 1; i <= nf; i++) {
            f = order[i]
            printf "ratio LoadIni/inih %-18s %.3f (parse only %.3f)\n", f,
                   ir["LoadIni/" f] / ir["inih/" f], parse["LoadIni/" f] / parse["inih/" f]
        }
        for (i = 1; i <= nf; i++) printf "ratio SaveIni/save_floor %-18s %.3f\n", order[i], ir["SaveIni/" order[i]] / ir["save_floor/" order[i]]
    }' "$work/sizes" "$work/counts"
