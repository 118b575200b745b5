#!/bin/sh
# Plays a script against a back end whose remote settings offer a price cut for a watched video: the content's
# settings are copied with the cut switched on, at 20% off.
# Usage: on.sh QOXA BACKEND CONTENT SCRIPT FOLDER [OPTIONS...]
qoxa=$1 backend=$2 content=$3 script=$4 folder=$5
shift 5
rm -rf "$folder" && mkdir -p "$folder/content" || exit 1
for entry in "$content"/*; do ln -s "$entry" "$folder/content/" || exit 1; done
rm "$folder/content/server" && mkdir "$folder/content/server" || exit 1
for entry in "$content"/server/*; do ln -s "$entry" "$folder/content/server/" || exit 1; done
rm -f "$folder/content/server/remote-config.json"
sed '1s/^{/{\n  "enable_discount_video": "1",\n  "discount_video_parameter": "0.8",/' "$content/server/remote-config.json" \
    >"$folder/content/server/remote-config.json" || exit 1
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$folder/run" && cd "$folder/run" || exit 1
exec sh "$here/../online.sh" "$backend" "$folder/content" "$qoxa" --headless --strict --data-dir data \
    --clock 2030-05-17T09:00:00 --seed 1 --script "$script" "$@"
