#!/bin/sh
# What the drivers of scripts that play several sessions share; a driver sources it, then calls play_at once a session.
# Arguments, as every driver is given them: QOXA BACKEND CONTENT SCRIPT FOLDER [OPTIONS...]. It starts in FOLDER on a
# fresh copy of the script's prepared save ("# save: NAME"), or on an empty one when the script names none; `here` is
# the driver's own folder, which holds the scripts of the later sessions. A driver may set `backend_options` (such as
# --test-clock, for sessions whose player goes away) and `data_dir` (another device's data folder, in FOLDER) before it
# calls play_at.
qoxa=$1 backend=$2 content=$3 script=$4 folder=$5
shift 5
here=$(cd "$(dirname "$0")" && pwd)
name=$(sed -n 's/^# save: *//p' "$script")
rm -rf "$folder" || exit 1
if [ -n "$name" ]; then
    cp -R "$(dirname "$folder")/saves/$name" "$folder" || exit 1
else
    mkdir -p "$folder" || exit 1
fi
cd "$folder" || exit 1
backend_options=
data_dir=data

# CLOCK SCRIPT [OPTIONS...]: one session and its own back end at that clock, on the data that the earlier sessions
# left, stopped when the game quits. Every back end listens on the port of the first, as a server keeps its address:
# the pictures that the game was given stay where they were.
port=0
play_at() {
    clock=$1 file=$2
    shift 2
    echo "== $(basename "$file") at $clock"
    rm -f address
    setpriv --pdeathsig TERM "$backend" --port $port --data-dir backend --content "$content" --clock "$clock" \
        $backend_options >address 2>>backend.err &
    server=$!
    trap 'kill $server 2>/dev/null' EXIT
    # Two minutes stand only for a hang: under the sanitizers on a busy machine the back end can take many seconds to
    # start; one that has ended is not waited for.
    for _ in $(seq 2400); do [ -s address ] && break; kill -0 $server 2>/dev/null || break; sleep 0.05; done
    [ -s address ] || { echo "the back end did not start"; kill $server; exit 1; }
    port=$(head -1 address | sed 's/.*://')
    "$qoxa" --headless --strict --data-dir "$data_dir" --clock "$clock" --seed 1 --script "$file" --backend "$(head -1 address)" \
        "$@" >>game.out 2>>game.err
    status=$?
    kill $server 2>/dev/null
    wait $server 2>/dev/null
    [ $status -eq 0 ] || { tail -n 5 game.err; exit 1; }
}
