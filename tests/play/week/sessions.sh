#!/bin/sh
# The first week, one session a day against one back end, each on the data that the earlier left: the first day's
# first hour and the world past it (first_week.play), then the later days, and the week's backup restored on a second
# device. Each session's game is started as `QOXA --headless --strict --data-dir DATA --clock CLOCK --seed 1 --script
# FILE --backend URL OPTIONS...` in FOLDER (DATA is "data", or "second" for the second device), with its back end on
# the port of the first; a later --seed among the OPTIONS wins.
# With QOXA_WEEK_KEEP=DIR, the data and the back end's folder as each session left them are copied to DIR/N (the
# session's number, from 1): a test that kills the game can start from any day of the week, on a copy, with its own
# back end on the port in DIR/N/address (the pictures that the game was given are there) and the next session's clock.
# DIR/N/session holds one line of what session N played: its clock, its data folder, how many seconds it took and its
# script (tools/killtest.sh plays the sessions again from there).
# QOXA may be any command that takes the game's options, such as a wrapper that kills the game at random moments.
. "$(dirname "$0")/../sessions.sh"
# The players go away within a session, and the back end's clock goes with theirs.
backend_options=--test-clock
session=0
day() {
    began=$(date +%s)
    play_at "$@"
    session=$((session + 1))
    if [ -n "${QOXA_WEEK_KEEP:-}" ]; then
        rm -rf "${QOXA_WEEK_KEEP:?}/$session" && mkdir -p "$QOXA_WEEK_KEEP/$session" &&
            cp -R "$data_dir" backend address "$QOXA_WEEK_KEEP/$session/" &&
            echo "$1 $data_dir $(($(date +%s) - began + 1)) $2" >"$QOXA_WEEK_KEEP/$session/session" || exit 1
    fi
}
day 2030-05-17T09:00:00 "$script" "$@"
day 2030-05-18T10:00:00 "$here/day-2.play" "$@"
day 2030-05-19T10:00:00 "$here/day-3.play" "$@"
day 2030-05-20T10:00:00 "$here/day-4.play" "$@"
day 2030-05-22T10:00:00 "$here/day-6.play" "$@"
# The backup's round trip: a second device restores the week from the account that the fourth day signed in to.
[ -n "$(sqlite3 backend/backend.db 'SELECT path FROM backup_record')" ] || { echo "no backup was recorded"; exit 1; }
data_dir=second
day 2030-05-22T11:00:00 "$here/restore.play" "$@"
day 2030-05-22T11:30:00 "$here/restored.play" "$@"
