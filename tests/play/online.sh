#!/bin/sh
# Plays one script against a back end of its own, started on a free loopback port at the game's clock.
# Usage: online.sh QOXA BACKEND CONTENT SCRIPT FOLDER [OPTIONS...]
qoxa=$1 backend=$2 content=$3 script=$4 folder=$5
shift 5
clock=2030-05-17T09:00:00
rm -rf "$folder" && mkdir -p "$folder" && cd "$folder" || exit 1
"$backend" --port 0 --data-dir server --content "$content" --clock "$clock" >address 2>server.err &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null' EXIT
for _ in $(seq 200); do [ -s address ] && break; sleep 0.05; done
[ -s address ] || { echo "the back end did not start"; exit 1; }
"$qoxa" --headless --strict --data-dir data --clock "$clock" --seed 1 --script "$script" --backend "$(head -1 address)" \
    "$@"
