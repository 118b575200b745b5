#!/bin/sh
# Two days of play on the prepared save, each session against a back end started at that session's clock on the data
# the earlier ones left: the first morning, a relaunch later that morning, and the next morning.
# Usage: sessions.sh QOXA BACKEND CONTENT SCRIPT FOLDER [OPTIONS...]
qoxa=$1 backend=$2 content=$3 script=$4 folder=$5
shift 5
here=$(cd "$(dirname "$script")/daily-limits" && pwd)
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

play_at 2030-05-17T10:00:00 "$script" "$@"
play_at 2030-05-17T11:00:00 "$here/relaunch.play" "$@"
play_at 2030-05-18T10:00:00 "$here/next-day.play" "$@"
