#!/bin/sh
# Installs the build into a prefix that already holds other programs' files and folders, checks that the game's files
# and the save's folder are apart, uninstalls, and finds the prefix as it was: the game's files, the menu entry and the
# icons gone with every folder that the install made, and everything else there, down to an empty folder.
# Usage: uninstall.sh BUILD-FOLDER SOURCE-FOLDER
set -eu
build=$(realpath "$1") source=$(realpath "$2")
place=$(mktemp -d)
trap 'rm -rf "$place"' EXIT
prefix=$place/prefix
script=$source/tools/install/install.sh
# The default install: the prefix is ~/.local and the save's folder is in its share.
export HOME="$place/home" XDG_DATA_HOME="$prefix/share"
mkdir -p "$prefix/bin" "$prefix/share/applications" "$prefix/share/icons/hicolor/48x48/apps" "$prefix/share/man/man6" \
    "$prefix/share/qoxa" "$HOME"
echo other >"$prefix/bin/other"
echo "[Desktop Entry]" >"$prefix/share/applications/other.desktop"
echo save >"$prefix/share/qoxa/save.db"
# An older install's content, inside the save's folder.
mkdir -p "$prefix/share/qoxa/content/scenes"
echo old >"$prefix/share/qoxa/content/scenes/Splash.xml"
snapshot() { (cd "$prefix" && find . -printf '%y %p\n' | sort); }
snapshot | grep -v '/content' >"$place/before"

"$script" install "$build" "$prefix" >/dev/null
manifest=$prefix/lib/qoxa/install-manifest.txt
for file in bin/qoxa share/applications/org.qoxa.Qoxa.desktop share/icons/hicolor/48x48/apps/qoxa.png \
    share/games/qoxa/scenes/Game.xml lib/qoxa/install-manifest.txt; do
    grep -qxF "file $prefix/$file" "$manifest" || { echo "The manifest lacks $file" >&2; exit 1; }
done
[ ! -e "$prefix/share/qoxa/content" ] || { echo "The older install's content is still in the save's folder" >&2; exit 1; }
[ "$(cat "$prefix/share/qoxa/save.db")" = save ] || { echo "The install touched the save" >&2; exit 1; }
if grep -E "^file $prefix/share/qoxa/" "$manifest"; then echo "The install wrote into the save's folder" >&2; exit 1; fi

# A second install over the first keeps the folders that the first made in its manifest.
"$script" install "$build" "$prefix" >/dev/null
grep -qxF "folder $prefix/share/games/qoxa" "$manifest" || { echo "A second install forgot its folders" >&2; exit 1; }

# The install carries its own uninstall, which needs no checkout.
grep -qxF "file $prefix/lib/qoxa/uninstall" "$manifest" || { echo "The manifest lacks the uninstall" >&2; exit 1; }
(cd / && "$prefix/lib/qoxa/uninstall" >/dev/null)
snapshot >"$place/after"
diff "$place/before" "$place/after" || { echo "The uninstall did not leave the prefix as it was" >&2; exit 1; }

# A prefix whose files would lie in the save's folder is refused.
status=0
"$script" install "$build" "$prefix/share/qoxa/game" 2>"$place/refused" || status=$?
{ [ "$status" = 2 ] && grep -q "share a folder" "$place/refused"; } || { echo "A prefix in the save's folder was taken" >&2; exit 1; }
[ ! -e "$prefix/share/qoxa/game/bin" ] || { echo "A refused install wrote files" >&2; exit 1; }

# Words after the prefix are a mistake, refused before anything is built or removed.
for command in install uninstall; do
    status=0
    "$source/qoxa" $command "$prefix" more 2>"$place/refused" || status=$?
    { [ "$status" = 2 ] && grep -q "one prefix at most" "$place/refused"; } ||
        { echo "./qoxa $command took a word after its prefix" >&2; exit 1; }
done
