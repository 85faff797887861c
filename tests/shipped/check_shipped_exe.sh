#!/bin/sh
# The launcher as a player receives it, read on the host by binutils' PE reader (objdump),
# so that every machine checks the shipped 32-bit program, also one whose Wine runs none:
# its format, what it imports, its hardening and its resources. One line for each fact;
# exits nonzero if one does not hold.
#   tests/shipped/check_shipped_exe.sh build/windows/launcher/config.exe
set -eu
# objdump's words are read as it prints them untranslated: a Japanese locale (as the
# Windows tests run in) would translate some of them.
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
exe=${1:?usage: check_shipped_exe.sh <config.exe>}
objdump=i686-w64-mingw32-objdump
known="$here/windows7_functions.txt"
[ -f "$exe" ] || { echo "shipped: no such file: $exe" >&2; exit 2; }
command -v "$objdump" >/dev/null || { echo "shipped: $objdump is missing (binutils-mingw-w64-i686)" >&2; exit 2; }

facts=$(mktemp)
trap 'rm -f "$facts"' EXIT
"$objdump" -f -p "$exe" | awk -f "$here/pe_facts.awk" >"$facts"
echo "shipped: $exe, read by $("$objdump" --version | head -1)"

held=0
broken=0
ok() { echo "ok: $*"; held=$((held + 1)); }
bad() { echo "FAILED: $*"; broken=$((broken + 1)); }
# The rest of the first fact line that starts with $1, or nothing.
fact() { awk -v k="$1" 'index($0, k " ") == 1 { print substr($0, length(k) + 2); exit }' "$facts"; }
has() { grep -qxF "$1" "$facts"; }

# The format: a 32-bit Windows program for x86.
format="$(fact format) $(fact machine), Magic $(fact magic)"
if [ "$format" = "pei-i386 i386, Magic 010b PE32" ]; then
    ok "PE32 for i386 ($format)"
else
    bad "PE32 for i386: found $format"
fi

subsystem=$(fact subsystem)
if [ "$subsystem" = "00000002 Windows GUI" ]; then
    ok "GUI subsystem ($subsystem): no console window opens beside the dialog"
else
    bad "GUI subsystem: found ${subsystem:-none}"
fi

# Imports: the three system DLLs, nothing else, nothing loaded behind the table's back.
dlls=$(awk '$1 == "import" { print $2 }' "$facts" | sort -uf | tr '\n' ' ')
dlls=${dlls% }
wanted="KERNEL32.dll msvcrt.dll USER32.dll"
if [ "$(echo "$dlls" | tr '[:upper:]' '[:lower:]')" = "$(echo "$wanted" | tr '[:upper:]' '[:lower:]')" ]; then
    ok "imports only $wanted"
else
    bad "imports only $wanted: found ${dlls:-none}"
fi
if echo "$dlls" | grep -qi 'dinput8\.dll'; then
    bad "no dinput8.dll in the import table: it is there, so Windows loads whatever" \
        "dinput8.dll lies in the game's folder (a mod loader's) before the launcher starts;" \
        "DirectInput must be loaded from the system folder by the input layer"
else
    ok "no dinput8.dll in the import table"
fi
delayed=$(fact "directory d")
if [ "$delayed" = 00000000 ]; then
    ok "no delay-loaded imports (delay import directory empty)"
else
    bad "no delay-loaded imports: the delay import directory holds 0x$delayed bytes"
fi

# Every imported function known to exist on Windows 7.
count=$(grep -c '^import ' "$facts" || true)
unknown=$(awk 'NR == FNR { if ($0 !~ /^[ \t]*(#|$)/) seen[tolower($1) " " $2] = 1; next }
    $1 == "import" && !(tolower($2) " " $3 in seen) { print "    " $2 " " $3 }' "$known" "$facts")
if [ "$count" -eq 0 ]; then
    bad "imported functions exist on Windows 7: no imported function found"
elif [ -z "$unknown" ]; then
    ok "all $count imported functions exist on Windows 7 (tests/shipped/windows7_functions.txt)"
else
    bad "imported functions exist on Windows 7: $(echo "$unknown" | wc -l) of $count are not" \
        "in tests/shipped/windows7_functions.txt. Check each in Microsoft's documentation" \
        "(its minimum supported client) and add it there if Windows 7 has it; a newer one must" \
        "not be imported, and one imported by ordinal (#n) must be imported by name:"
    echo "$unknown"
fi

# Hardening: a randomised base needs the relocations kept.
if has "dll_characteristic DYNAMIC_BASE"; then ok "ASLR on (DYNAMIC_BASE)"; else bad "ASLR on: DYNAMIC_BASE is not set"; fi
if has "dll_characteristic NX_COMPAT"; then ok "DEP on (NX_COMPAT)"; else bad "DEP on: NX_COMPAT is not set"; fi
relocations=$(fact "directory 5")
if [ -n "$relocations" ] && [ "$relocations" != 00000000 ] &&
    ! has "characteristic relocations stripped"; then
    ok "relocations kept, so the system can move it (base relocation directory 0x$relocations bytes)"
else
    bad "relocations kept: base relocation directory ${relocations:-missing}$(
        has "characteristic relocations stripped" && echo ', relocations stripped')"
fi

# Resources: type, id, language and size, as the resource directory lists them.
resource() { awk -v t="$1" -v n="$2" '$1 == "resource" && $2 == t && $3 == n && $5 > 0 { print $4, $5 }' "$facts"; }
dialog=$(resource 5 104)
if echo "$dialog" | grep -q '^1041 '; then
    ok "dialog 104 in language 1041, Japanese ($(echo "$dialog" | awk '$1 == 1041 { print $2 }') bytes)"
else
    bad "dialog 104 in language 1041: found $(if [ -n "$dialog" ]; then
        echo "$dialog" | awk '{ printf "%slanguage %s", NR > 1 ? ", " : "", $1 }'
    else echo "no dialog 104"; fi)"
fi
group=$(resource 14 107)
images=$(awk '$1 == "resource" && $2 == 3 && $5 > 0' "$facts" | wc -l)
if [ -n "$group" ] && [ "$images" -gt 0 ]; then
    ok "icon 107 (icon group of $(echo "$group" | awk '{ print $2; exit }') bytes; icon images: $images)"
else
    bad "icon 107: icon group 107 $([ -n "$group" ] && echo found || echo missing); icon images: $images"
fi
manifest=$(resource 24 1)
if [ -n "$manifest" ]; then
    ok "manifest (RT_MANIFEST 1, $(echo "$manifest" | awk '{ print $2; exit }') bytes)"
else
    bad "manifest: no RT_MANIFEST 1"
fi

if [ "$broken" -ne 0 ]; then
    echo "shipped: $broken of $((held + broken)) checks FAILED"
    exit 1
fi
echo "shipped: all $held checks hold"
