#!/bin/sh
# Plays a script on its prepared save against a back end that is up when the game starts, goes away once the script
# has taken the shot "server-up.png" and comes back, on the same address, once it has taken "server-gone.png", as a
# server that is restarted under a running game.
# Usage: away.sh QOXA BACKEND CONTENT SCRIPT FOLDER [OPTIONS...]
qoxa=$1 backend=$2 content=$3 script=$4 folder=$5
shift 5
name=$(sed -n 's/^# save: *//p' "$script")
clock=$(sed -n 's/^# clock: *//p' "$script")
rm -rf "$folder" && cp -R "$(dirname "$folder")/saves/$name" "$folder" && cd "$folder" || exit 1

# PORT: one back end on that port (0 for a free one), its address in the file "address".
serve() {
    rm -f address
    setpriv --pdeathsig TERM "$backend" --port "$1" --data-dir backend --content "$content" --clock "$clock" \
        >address 2>>backend.err &
    server=$!
    # Two minutes stand only for a hang: under the sanitizers on a busy machine the back end can take many seconds to
    # start; one that has ended is not waited for.
    for _ in $(seq 2400); do [ -s address ] && break; kill -0 $server 2>/dev/null || break; sleep 0.05; done
    [ -s address ] || { echo "the back end did not start"; exit 1; }
}
# SHOT: waits for the script's shot of that name while the game runs; fails when the game ended first.
await() {
    while [ ! -s "$1" ] && kill -0 $game 2>/dev/null; do sleep 0.05; done
    [ -s "$1" ]
}
serve 0
url=$(head -1 address)
port=${url##*:}

"$qoxa" --headless --strict --data-dir data --clock "$clock" --seed 1 --script "$script" --backend "$url" "$@" \
    >game.out 2>game.err &
game=$!
trap 'kill $game $server 2>/dev/null' EXIT
if await server-up.png; then
    kill $server && wait $server 2>/dev/null
    await server-gone.png && serve "$port"
fi
wait $game
status=$?
[ $status -eq 0 ] || { tail -n 5 game.err; exit 1; }
