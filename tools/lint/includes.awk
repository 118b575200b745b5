# Prints each include in a header of the game that names a folder above the header's own, in the order of the
# game's folders that docs/architecture.md gives. Run as `awk -f includes.awk docs/architecture.md src/...h ...`.
# The libraries below the game (runtime, engine, kits, device) are kept in order by the linker.

BEGIN {
    split("runtime engine kits device", below, " ")
    for (i in below)
        rank[below[i]] = 0
}

FNR == 1 && NR != 1 && !ordered {
    print "docs/architecture.md gives no order of the game's folders" > "/dev/stderr"
    found = 2
    exit
}

# The order is the paragraph that starts with "The order of the game's folders".
NR == FNR {
    if (/^The order of the game's folders/)
        reading = 1
    else if (/^$/)
        reading = 0
    line = $0
    while (reading && match(line, /`[a-z]+`/)) {
        rank[substr(line, RSTART + 1, RLENGTH - 2)] = ++ordered
        line = substr(line, RSTART + RLENGTH)
    }
    next
}

FNR == 1 {
    split(FILENAME, parts, "/")
    own = parts[2]
    if (!(own in rank)) {
        printf "%s: the folder %s is missing from the order in docs/architecture.md\n", FILENAME, own
        found = 1
    }
}

/^#include "[a-z]+\// {
    folder = $0
    sub(/^#include "/, "", folder)
    sub(/\/.*/, "", folder)
    if ((folder in rank) && (own in rank) && rank[folder] > rank[own]) {
        printf "%s:%d: a header of %s includes one of %s, which lies above it\n", FILENAME, FNR, own, folder
        found = 1
    }
}

END { exit found }
