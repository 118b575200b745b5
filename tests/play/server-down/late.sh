#!/bin/sh
# Plays a script on its prepared save against a back end that is down when the game starts and starts once the script
# has taken the shot "server-down.png", on the address that the game was given, as a server comes back where it was.
# Usage: late.sh QOXA BACKEND CONTENT SCRIPT FOLDER [OPTIONS...]
. "$(dirname "$0")/serve.sh"
# "# before: FILE" in the script: a launch that plays FILE (beside the script) first, on the same save, offline.
before=$(sed -n 's/^# before: *//p' "$script")
if [ -n "$before" ]; then
    "$qoxa" --headless --strict --data-dir data --clock "$clock" --seed 1 --script "$(dirname "$script")/$before" "$@" \
        >before.out 2>before.err || { tail -n 5 before.err; exit 1; }
fi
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
# "# backups: N" in the script: the back end holds so many backups at the end, as many as went up.
backups=$(sed -n 's/^# backups: *//p' "$script")
if [ -n "$backups" ]; then
    held=$(sqlite3 backend/backend.db "SELECT count(*) FROM backup_record")
    [ "$held" = "$backups" ] || { echo "the back end holds $held backups, not $backups"; exit 1; }
fi
