#!/bin/sh
# Installs the build under a new prefix, hides the checkout and the build as if they had been moved away, and plays the
# first start from the installed game alone: it must find its libraries and content beside its binary.
# Usage: install.sh BUILD-FOLDER SOURCE-FOLDER
set -eu
build=$(realpath "$1") source=$(realpath "$2")
place=$(mktemp -d)
trap 'rm -rf "$place"' EXIT
prefix=$place/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/qoxa bin/qoxa-backend share/applications/org.qoxa.Qoxa.desktop share/icons/hicolor/48x48/apps/qoxa.png \
    share/icons/hicolor/256x256/apps/qoxa.png share/games/qoxa/scenes/Game.xml; do
    [ -f "$prefix/$file" ] || { echo "The install lacks $file" >&2; exit 1; }
done
grep -qx "Exec=\"$prefix/bin/qoxa\"" "$prefix/share/applications/org.qoxa.Qoxa.desktop" ||
    { echo "The desktop entry does not start the installed game" >&2; exit 1; }

cat >"$place/start.play" <<'PLAY'
wait OrderButton 120
shot start.png
PLAY
mkdir "$place/run"
cd "$place/run"
# A sanitizer's build reads its suppressions from the checkout, which is about to be hidden: give it copies.
mkdir "$place/supp"
cp "$source"/cmake/*.supp "$place/supp/"
for name in LSAN_OPTIONS TSAN_OPTIONS; do
    value=$(printenv "$name" || true)
    [ -z "$value" ] || export "$name=$(printf '%s' "$value" | sed "s|$source/cmake/|$place/supp/|g")"
done
# A private mount namespace, so that the hidden folders stay where they are for everyone else.
unshare -rm sh -eu -c '
    mount -t tmpfs moved "$1"
    [ -d "$2" ] && mount -t tmpfs moved "$2"
    "$3/bin/qoxa" --help | grep -qF "$3/share/games/qoxa" || { echo "The help names no installed content" >&2; exit 1; }
    "$3/bin/qoxa" --version
    for data in "$3/share/games/qoxa/save" "$3/share"; do
        status=0
        "$3/bin/qoxa" --headless --data-dir "$data" 2>"$4/refused" || status=$?
        [ "$status" = 2 ] && grep -q "game.s content in $3/share/games/qoxa" "$4/refused" ||
            { echo "The installed game took $data for its data folder ($status)" >&2; exit 1; }
    done
    "$3/bin/qoxa" --headless --strict --data-dir "$4/save" --script "$4/start.play"
' sh "$build" "$source" "$prefix" "$place"
[ -s "$place/run/start.png" ] || { echo "The installed game made no screenshot" >&2; exit 1; }
