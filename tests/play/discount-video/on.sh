#!/bin/sh
# Plays a script against a back end whose remote settings offer a price cut for a watched video: the content's
# settings are copied with the cut switched on, at 20% off.
# Usage: on.sh QOXA BACKEND CONTENT SCRIPT FOLDER [OPTIONS...]
qoxa=$1 backend=$2 content=$3 script=$4 folder=$5
shift 5
# The content is linked hard where the build shares the folder's disk, and copied where not: the back end serves no
# file whose real path lies outside its content folder, so it would answer a symbolic link's with "404".
rm -rf "$folder" && mkdir -p "$folder" || exit 1
cp -Rl "$content" "$folder/content" 2>/dev/null || { rm -rf "$folder/content" && cp -R "$content" "$folder/content"; } ||
    exit 1
rm -f "$folder/content/server/remote-config.json"
sed '1s/^{/{\n  "enable_discount_video": "1",\n  "discount_video_parameter": "0.8",/' "$content/server/remote-config.json" \
    >"$folder/content/server/remote-config.json" || exit 1
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$folder/run" && cd "$folder/run" || exit 1
exec sh "$here/../online.sh" "$backend" "$folder/content" "$qoxa" --headless --strict --data-dir data \
    --clock 2030-05-17T09:00:00 --seed 1 --script "$script" "$@"
