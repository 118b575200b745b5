#!/bin/sh
# Plays the game against a local back end of its own, in the current folder: online.sh BACKEND CONTENT GAME [OPTION...]
# A script with a line "# online: same clock" starts the back end at the game's --clock, so that what the server
# schedules (contests) runs in the script's week. Any other script plays against a back end whose calendar starts at a
# day before all dated content, so that what it shows does not hang on today's date. Either runs on in real time, and
# moves on as far as the game's clock when the script's player is away (its test clock), so that a period that the
# server dates, such as the mystery boxes', passes for both.
backend=$1 content=$2
shift 2
clock= script= previous= developer= polls=
for argument in "$@"; do
    case $previous in
    --clock) clock=$argument ;;
    --script) script=$argument ;;
    esac
    # A game with its developer tools takes the back end's developer actions too.
    [ "$argument" = --dev ] && developer=--developer
    previous=$argument
done

# A script with a line "# online: polls" is handed the back end's in-app polls.
if [ -n "$script" ] && grep -q '^# online: polls' "$script"; then polls=--polls; fi
if [ -n "$clock" ] && [ -n "$script" ] && grep -q '^# online: same clock' "$script"; then
    setpriv --pdeathsig TERM "$backend" --port 0 --data-dir backend --content "$content" --clock "$clock" --test-clock $developer $polls \
        >address 2>backend.err &
else
    setpriv --pdeathsig TERM "$backend" --port 0 --data-dir backend --content "$content" --clock 2026-01-01T09:00:00 \
        --test-clock $developer $polls >address 2>backend.err &
fi
pid=$!
# The back end also ends when this shell is killed without running its traps, as on a test's time-out.
trap 'kill $pid 2>/dev/null' EXIT
# Two minutes stand only for a hang: under the sanitizers on a busy machine the back end can take many seconds to
# start; one that has ended is not waited for.
for _ in $(seq 2400); do [ -s address ] && break; kill -0 $pid 2>/dev/null || break; sleep 0.05; done
[ -s address ] || { echo "the back end did not start" >&2; exit 1; }
"$@" --backend "$(head -1 address)"
