# Turns what binutils' objdump -p says of a Windows program into one fact a line, for
# check_shipped_exe.sh to test:
#   format <bfd name>             machine <name>
#   magic <hex> <name>            subsystem <hex> <name>
#   characteristic <words>        dll_characteristic <NAME>
#   directory <index> <size>      (hex, as objdump prints them)
#   import <DLL> <function>       import <DLL> #<ordinal>
#   resource <type> <name> <language> <size>   (decimal; a named entry stands as its name)

function hex(s,    n, i, c) {
    sub(/^0x/, "", s)
    n = 0
    for (i = 1; i <= length(s); i++) {
        c = index("0123456789abcdef", tolower(substr(s, i, 1)))
        if (c == 0) return -1
        n = n * 16 + c - 1
    }
    return n
}

# Where objdump lists a header field's words below it, one a line, indented.
/^[^\t ]/ { block = "" }
/^Characteristics / { block = "characteristic"; next }
/^DllCharacteristics/ { block = "dll_characteristic"; next }
block != "" && /^\t/ {
    word = $0
    gsub(/^[\t ]+|[\t ]+$/, "", word)
    if (word != "") print block, word
    next
}

/: +file format / { print "format", $NF }
/^architecture: / { machine = $2; sub(/,$/, "", machine); print "machine", machine }
/^Magic\t/ { name = $3; gsub(/[()]/, "", name); print "magic", $2, name }
/^Subsystem\t/ {
    name = $0
    sub(/^[^(]*\(/, "", name)
    sub(/\).*$/, "", name)
    print "subsystem", $2, name
}
/^Entry [0-9a-f] [0-9a-f]+ [0-9a-f]+ / { print "directory", $2, $4 }

/^\tDLL Name: / { dll = $3; next }
dll != "" && /^$/ { dll = ""; next }
dll != "" && /^\tvma:/ { next }
dll != "" {
    if ($3 == "<none>") print "import", dll, "#" $2
    else print "import", dll, $3
    next
}

# The resource tree, printed depth first; an entry's depth is its indentation below the
# first one's: type, then name, then language, then the leaf with the data's size.
/^The \.rsrc Resource Directory section:/ { rsrc = 1; next }
rsrc && /^ Resources start at/ { rsrc = 0; next }
rsrc && /(Entry|Leaf): / {
    rest = $0
    sub(/^[0-9a-f]+/, "", rest)
    indent = match(rest, /[^ ]/) - 1
    if (/Leaf: /) {
        size = $0
        sub(/.*Size: /, "", size)
        sub(/,.*/, "", size)
        print "resource", type, name, language, hex(size)
        next
    }
    if (first_indent == "") first_indent = indent
    if (/Entry: ID: /) {
        id = $0
        sub(/.*Entry: ID: /, "", id)
        sub(/,.*/, "", id)
        id = hex(id)
    } else {
        id = $0
        sub(/.*\]: /, "", id)
        sub(/, Value: .*/, "", id)
        gsub(/ /, "_", id)
    }
    level = (indent - first_indent) / 2
    if (level == 0) type = id
    else if (level == 1) name = id
    else language = id
}
