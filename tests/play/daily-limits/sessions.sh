#!/bin/sh
# Two days of play on the prepared save: the first morning, a relaunch later that morning, and the next morning.
. "$(dirname "$0")/../sessions.sh"
play_at 2030-05-17T10:00:00 "$script" "$@"
play_at 2030-05-17T11:00:00 "$here/relaunch.play" "$@"
play_at 2030-05-18T10:00:00 "$here/next-day.play" "$@"
