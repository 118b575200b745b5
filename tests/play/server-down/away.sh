#!/bin/sh
# Plays a script on its prepared save against a back end that is up when the game starts, goes away once the script
# has taken the shot "server-up.png" and comes back, on the same address, once it has taken "server-gone.png", as a
# server that is restarted under a running game; and again for "server-up-2.png" and "server-gone-2.png".
# Usage: away.sh QOXA BACKEND CONTENT SCRIPT FOLDER [OPTIONS...]
. "$(dirname "$0")/serve.sh"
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
# A script that goes on to take "server-up-2.png" and "server-gone-2.png" sees the servers go and come a second time.
for round in "" -2; do
    await server-up$round.png || break
    kill $server && wait $server 2>/dev/null
    await server-gone$round.png && serve "$port"
done
wait $game
status=$?
[ $status -eq 0 ] || { tail -n 5 game.err; exit 1; }
