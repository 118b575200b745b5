#!/bin/sh
# Plays the game against a local back end of its own, in the current folder: online.sh BACKEND CONTENT GAME [OPTION...]
backend=$1 content=$2
shift 2
"$backend" --port 0 --data-dir backend --content "$content" >address 2>backend.err &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT
for _ in $(seq 200); do [ -s address ] && break; sleep 0.05; done
[ -s address ] || { echo "the back end did not start" >&2; exit 1; }
"$@" --backend "$(head -1 address)"
