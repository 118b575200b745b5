# Prints each include in the sources of src/ that names a folder above the file's own. The libraries come first, in
# their own order (runtime < engine < kits, device), and the game's folders after them, in the order that
# docs/architecture.md gives. Run as `awk -v known=LIST -f includes.awk docs/architecture.md src/...`, where LIST
# holds the upward includes of the game's .cpp files that are still accepted, one `file header` a line: none may be
# added to it, and a line that no file needs any more must go.

BEGIN {
    rank["runtime"] = 1
    rank["engine"] = 2
    rank["kits"] = 3
    rank["device"] = 3
    libraries = 3
    while (known != "" && (getline line < known) > 0)
        if (line !~ /^(#|$)/)
            accepted[line] = 1
}

FNR == 1 && NR != 1 && !ordered {
    print "docs/architecture.md gives no order of the game's folders" > "/dev/stderr"
    found = 2
    exit
}

# The order is the paragraph that starts with "The order of the game's folders". The section "Includes that still
# go up" names each file of the known list, in an item of its own, under the reason why it stays.
NR == FNR {
    if (/^The order of the game's folders/)
        reading = 1
    else if (/^$/)
        reading = 0
    if (/^## /)
        explaining = /^## Includes that still go up/
    if (explaining && match($0, /^- `[^`]+\.cpp`/))
        explained["src/" substr($0, 4, RLENGTH - 4)] = 1
    line = $0
    while (reading && match(line, /`[a-z]+`/)) {
        rank[substr(line, RSTART + 1, RLENGTH - 2)] = libraries + ++ordered
        line = substr(line, RSTART + RLENGTH)
    }
    next
}

# The program's entry point, straight under src/, stands above every folder.
FNR == 1 && split(FILENAME, parts, "/") == 2 {
    own = ""
    nextfile
}

FNR == 1 {
    split(FILENAME, parts, "/")
    own = parts[2]
    header = FILENAME ~ /\.h$/
    if (!(own in rank)) {
        printf "%s: the folder %s is missing from the order in docs/architecture.md\n", FILENAME, own
        found = 1
    }
}

/^#include "[a-z]+\// {
    path = $0
    sub(/^#include "/, "", path)
    sub(/".*/, "", path)
    folder = path
    sub(/\/.*/, "", folder)
    if (!(folder in rank) || !(own in rank) || rank[folder] <= rank[own])
        next
    if (!header && rank[own] > libraries && ((FILENAME " " path) in accepted)) {
        seen[FILENAME " " path] = 1
        next
    }
    kind = header ? "a header" : "a source"
    printf "%s:%d: %s of %s includes one of %s, which lies above it\n", FILENAME, FNR, kind, own, folder
    if (!header && rank[own] > libraries)
        printf "  (docs/architecture.md, under \"Includes that still go up\", says how such an include is cured)\n"
    found = 1
}

END {
    if (found == 2)
        exit found
    for (entry in accepted) {
        split(entry, pair, " ")
        listed[pair[1]] = 1
        if (!(entry in seen)) {
            printf "%s: no longer includes %s; take its line out of %s\n", pair[1], pair[2], known
            found = 1
        }
        if (known != "" && !(pair[1] in explained)) {
            printf "%s: docs/architecture.md does not say, under \"Includes that still go up\", why it includes %s\n",
                pair[1], pair[2]
            found = 1
        }
    }
    for (file in explained)
        if (!(file in listed)) {
            printf "%s: named under \"Includes that still go up\" in docs/architecture.md, but not in %s\n", file, known
            found = 1
        }
    exit found
}
