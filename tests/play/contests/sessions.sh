#!/bin/sh
# Contests over five days on the prepared save: the daily contest on its one day, the other entries the next morning,
# the client contest two days later, and the results after their voting has ended.
. "$(dirname "$0")/../sessions.sh"
play_at 2030-05-17T10:00:00 "$here/daily.play" "$@"
play_at 2030-05-18T02:00:00 "$script" "$@"
play_at 2030-05-20T10:00:00 "$here/client.play" "$@"
play_at 2030-05-22T10:00:00 "$here/results.play" "$@"
