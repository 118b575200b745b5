#!/bin/sh
# Plays a script against a back end that offers the shipped cross-promotion quests to every player: the content's
# quests are copied with their "offered" switched on.
# Usage: offer.sh QOXA BACKEND CONTENT SCRIPT FOLDER [OPTIONS...]
qoxa=$1 backend=$2 content=$3 script=$4 folder=$5
shift 5
rm -rf "$folder" && mkdir -p "$folder/content" || exit 1
for entry in "$content"/*; do ln -s "$entry" "$folder/content/" || exit 1; done
rm "$folder/content/server" && mkdir "$folder/content/server" || exit 1
for entry in "$content"/server/*; do ln -s "$entry" "$folder/content/server/" || exit 1; done
rm -f "$folder/content/server/cross-promo.json"
sed 's/"offered": "false"/"offered": "true"/' "$content/server/cross-promo.json" >"$folder/content/server/cross-promo.json" ||
    exit 1
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$folder/run" && cd "$folder/run" || exit 1
exec sh "$here/../online.sh" "$backend" "$folder/content" "$qoxa" --headless --strict --data-dir data \
    --clock 2030-05-17T09:00:00 --seed 1 --script "$script" "$@"
