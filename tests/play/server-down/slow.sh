#!/bin/sh
# Plays a script on its prepared save against a back end that is up when the game starts, stops answering once the
# script has taken the shot "server-up.png" (the process is paused: the connections are taken by the system and no
# answer comes) and answers again once it has taken "server-slow.png", as a server that is slow to answer for a while.
# It answers again after 15 s all the same: a request gives up on a server silent for its 30 s, and under the
# sanitizers on a busy machine the script can take that long to reach the shot.
# Usage: slow.sh QOXA BACKEND CONTENT SCRIPT FOLDER [OPTIONS...]
. "$(dirname "$0")/serve.sh"
serve 0
url=$(head -1 address)

"$qoxa" --headless --strict --data-dir data --clock "$clock" --seed 1 --script "$script" --backend "$url" "$@" \
    >game.out 2>game.err &
game=$!
trap 'kill -CONT $server 2>/dev/null; kill $game $server 2>/dev/null' EXIT
while [ ! -s server-up.png ] && kill -0 $game 2>/dev/null; do sleep 0.05; done
if [ -s server-up.png ]; then
    kill -STOP $server
    for _ in $(seq 300); do [ ! -s server-slow.png ] && kill -0 $game 2>/dev/null || break; sleep 0.05; done
    kill -CONT $server
fi
wait $game
status=$?
[ $status -eq 0 ] || { tail -n 5 game.err; exit 1; }
