#!/bin/bash
# Whether a database was left with a transaction under way: its rollback journal holds something, or its write-ahead
# log ends in frames that no commit closes. A log's frames belong to its present run while their two salts are those of
# its header; the last such frame ends a transaction when the size of the database after the commit, its second word,
# is not 0, and a frame cut short at the end of the file was still being written. Checksums are not checked, so a
# commit frame whose page was cut short inside the file, which SQLite drops, counts as a commit here.
#   tools/underway.sh DATABASE
# Exits 0 when a transaction was under way, 1 when not.
set -u
db=$1
[ -s "$db-journal" ] && exit 0
log=$db-wal
[ -f "$log" ] || exit 1
size=$(stat -c %s "$log")
[ "$size" -gt 32 ] || exit 1
read -r magic _ page _ salt1 salt2 _ <<<"$(od -An -v -N32 -w32 -tx4 --endian=big "$log")"
[ "$magic" = 377f0682 ] || [ "$magic" = 377f0683 ] || exit 1
page=$((16#$page))
[ "$page" -ge 512 ] || exit 1
frame=$((page + 24))
od -An -v -j32 -w$frame -tx4 --endian=big "$log" | awk -v salt1="$salt1" -v salt2="$salt2" -v words=$((frame / 4)) '
    NF < words { torn = ($3 == "" || $3 == salt1) && ($4 == "" || $4 == salt2); exit }
    $3 != salt1 || $4 != salt2 { exit }
    { frames++; last = $2 }
    END { exit !(torn || (frames > 0 && last == "00000000")) }'
