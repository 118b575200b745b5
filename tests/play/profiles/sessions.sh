#!/bin/sh
# Two sessions on the prepared save: one while Garden Party takes entries, and one after it has finished and has its
# top ten.
. "$(dirname "$0")/../sessions.sh"
play_at 2030-05-18T02:00:00 "$script" "$@"
play_at 2030-05-22T10:00:00 "$here/results.play" "$@"
