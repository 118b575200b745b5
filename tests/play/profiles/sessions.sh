#!/bin/sh
# Two sessions on the prepared save, each against a back end started at that session's clock on the data the first
# one left: one while Garden Party takes entries, and one after it has finished and has its top ten.
# Usage: sessions.sh QOXA BACKEND CONTENT SCRIPT FOLDER [OPTIONS...]
qoxa=$1 backend=$2 content=$3 script=$4 folder=$5
shift 5
here=$(cd "$(dirname "$script")/profiles" && pwd)
save=$(dirname "$folder")/saves/$(sed -n 's/^# save: *//p' "$script")
rm -rf "$folder" && cp -R "$save" "$folder" && cd "$folder" || exit 1

# CLOCK SCRIPT [OPTIONS...]: one session and its own back end, stopped when the game quits.
play_at() {
    clock=$1 file=$2
    shift 2
    echo "== $(basename "$file") at $clock"
    rm -f address
    "$backend" --port 0 --data-dir backend --content "$content" --clock "$clock" >address 2>>backend.err &
    server=$!
    for _ in $(seq 200); do [ -s address ] && break; sleep 0.05; done
    [ -s address ] || { echo "the back end did not start"; kill $server; exit 1; }
    "$qoxa" --headless --strict --data-dir data --clock "$clock" --seed 1 --script "$file" --backend "$(head -1 address)" \
        "$@" >>game.out 2>>game.err
    status=$?
    kill $server 2>/dev/null
    wait $server 2>/dev/null
    [ $status -eq 0 ] || { tail -n 5 game.err; exit 1; }
}

play_at 2030-05-18T02:00:00 "$script" "$@"
play_at 2030-05-22T10:00:00 "$here/results.play" "$@"
