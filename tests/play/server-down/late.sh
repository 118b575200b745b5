#!/bin/sh
# Plays a script on its prepared save against a back end that is down when the game starts and starts once the script
# has taken the shot "server-down.png", on the address that the game was given, as a server comes back where it was.
# Usage: late.sh QOXA BACKEND CONTENT SCRIPT FOLDER [OPTIONS...]
. "$(dirname "$0")/serve.sh"
# A free port of the loopback, found by a back end that stops at once: the game is given its address.
serve 0
trap 'kill $server 2>/dev/null' EXIT
kill $server && wait $server 2>/dev/null
url=$(head -1 address)
port=${url##*:}
rm -f address

# The game plays in the background; the back end comes once the script has seen the servers down, and ends with it.
"$qoxa" --headless --strict --data-dir data --clock "$clock" --seed 1 --script "$script" --backend "$url" "$@" \
    >game.out 2>game.err &
game=$!
trap 'kill $game $server 2>/dev/null' EXIT
while [ ! -s server-down.png ] && kill -0 $game 2>/dev/null; do sleep 0.05; done
[ -s server-down.png ] && serve "$port"
wait $game
status=$?
[ $status -eq 0 ] || { tail -n 5 game.err; exit 1; }
