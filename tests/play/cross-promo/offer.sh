#!/bin/sh
# Plays a script against a back end that offers the shipped cross-promotion quests to every player (the content's
# quests are copied with their "offered" switched on), then shows that the game kept and sent nothing of them: its
# social database holds no quest, state or app, and no cross-promotion request reached the back end.
# Usage: offer.sh QOXA BACKEND CONTENT SCRIPT FOLDER [OPTIONS...]
qoxa=$1 backend=$2 content=$3 script=$4 folder=$5
shift 5
# The content is linked hard where the build shares the folder's disk, and copied where not: the back end serves no
# file whose real path lies outside its content folder, so it would answer a symbolic link's with "404".
rm -rf "$folder" && mkdir -p "$folder" || exit 1
cp -Rl "$content" "$folder/content" 2>/dev/null || { rm -rf "$folder/content" && cp -R "$content" "$folder/content"; } ||
    exit 1
rm -f "$folder/content/server/cross-promo.json"
sed 's/"offered": "false"/"offered": "true"/' "$content/server/cross-promo.json" >"$folder/content/server/cross-promo.json" ||
    exit 1
grep -q '"offered": "true"' "$folder/content/server/cross-promo.json" || { echo "no quest to offer"; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$folder/run" && cd "$folder/run" || exit 1
sh "$here/../online.sh" "$backend" "$folder/content" "$qoxa" --headless --strict --data-dir data \
    --clock 2030-05-17T09:00:00 --seed 1 --script "$script" "$@" || exit
for table in initial_quest new_quest_state_record player_state_record new_apps_priority; do
    rows=$(sqlite3 -cmd ".timeout 10000" data/.Qoxa/orb_ly.db "SELECT COUNT(*) FROM $table") || exit 1
    [ "$rows" = 0 ] || { echo "the game's social database holds $rows rows of $table"; exit 1; }
done
# The back end fills its cross-promotion tables at the first request that reaches them.
for table in cp_app cp_quest cp_state cp_event; do
    rows=$(sqlite3 -cmd ".timeout 10000" backend/backend.db "SELECT COUNT(*) FROM $table") || exit 1
    [ "$rows" = 0 ] || { echo "the back end holds $rows rows of $table"; exit 1; }
done
