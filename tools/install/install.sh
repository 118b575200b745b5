#!/usr/bin/env bash
# Installs a build under a prefix, or removes what an install put there.
#
# The install keeps a manifest in PREFIX/lib/qoxa: every file that it wrote, the menu entry included, and every folder
# that it had to make. Uninstalling removes those files, then those folders that are left empty, and nothing else; the
# player's save, the preferences and the logs are not the install's and stay. The install carries a copy of this
# script as PREFIX/lib/qoxa/uninstall, which removes the game with no checkout at hand.
# Usage: install.sh install BUILD-FOLDER PREFIX
#        install.sh uninstall PREFIX
#        PREFIX/lib/qoxa/uninstall
set -euo pipefail

manifest_of() { echo "$1/lib/qoxa/install-manifest.txt"; }

# Whether the first path is the second or lies in it.
within() { [[ $1 == "$2" || $1 == "$2"/* ]]; }

install_build() {
    local build=$1 prefix=$2 data manifest
    prefix=$(realpath -m "$prefix")
    build=$(realpath "$build")
    # The game's own files and the player's must never share a folder: a player who deletes the data folder to start
    # again keeps the game, and an uninstall keeps the save.
    data=${XDG_DATA_HOME:-${HOME:?There is no home folder: give XDG_DATA_HOME}/.local/share}/qoxa
    data=$(realpath -m "$data")
    if within "$prefix" "$data" || within "$data" "$prefix/share/games/qoxa" || within "$data" "$prefix/lib/qoxa" ||
        [[ $data == "$prefix" ]]; then
        echo "The game's files under $prefix would share a folder with the save in $data: choose another prefix" >&2
        exit 2
    fi
    manifest=$(manifest_of "$prefix")
    before=$(mktemp)
    made=$(mktemp)
    trap 'rm -f "$before" "$made"' EXIT
    # The folders that are there already are not the install's to remove; nor are those that an earlier install made
    # and its manifest kept. A prefix that is not there yet is made, as ~/.local on a new account, and the folders
    # that this makes are the install's, to go with it.
    local folder=$prefix
    while [[ ! -e $folder ]]; do
        echo "$folder" >>"$made"
        folder=$(dirname "$folder")
    done
    mkdir -p "$prefix"
    find "$prefix" -type d | sort >"$before"
    [[ ! -f $manifest ]] || sed -n 's|^folder ||p' "$manifest" >>"$made"

    # Stripped: the debug information is most of a build's size, and a player's machine has no use for it.
    cmake --install "$build" --prefix "$prefix" --strip

    local files uninstaller=$prefix/lib/qoxa/uninstall
    install -m 755 "${BASH_SOURCE[0]}" "$uninstaller"
    # CMake's manifest ends without a line break.
    files=$( (cat "$build/install_manifest.txt" && echo && echo "$uninstaller") | sed '/^$/d' | sort -u)
    # Files of an earlier install that this one no longer writes are gone with it.
    if [[ -f $manifest ]]; then
        sed -n 's|^file ||p' "$manifest" | sort -u | comm -23 - <(echo "$files") | while read -r stale; do
            if within "$stale" "$prefix"; then rm -f "$stale"; fi
        done
    fi
    remove_older_layout "$prefix"

    {
        echo "$files" | awk '{ print "file " $0 }'
        {
            cat "$made"
            # The folders that hold the installed files, up to the prefix, that were not there before.
            echo "$files" | while read -r file; do
                file=$(dirname "$file")
                while [[ $file != "$prefix" ]] && within "$file" "$prefix"; do
                    echo "$file"
                    file=$(dirname "$file")
                done
            done | sort -u | comm -23 - "$before"
        } | sort -u | while read -r folder; do if [[ -d $folder ]]; then echo "folder $folder"; fi; done
        echo "file $manifest"
    } >"$manifest.new"
    mv "$manifest.new" "$manifest"
    echo "Installed under $prefix: start it from the menu or with $prefix/bin/qoxa; $uninstaller removes it"
}

# An older install kept its content in share/qoxa/content, which with the default prefix is inside the save's folder.
# That copy of the content goes; the save beside it stays where it is.
remove_older_layout() {
    local old=$1/share/qoxa/content
    [[ -f $old/scenes/Splash.xml && -d $1/share/games/qoxa/scenes ]] || return 0
    rm -rf "$old"
    echo "Removed the older install's content in $old; the save beside it is kept"
}

uninstall() {
    local prefix manifest listed
    prefix=$(realpath -m "$1")
    manifest=$(manifest_of "$prefix")
    [[ -f $manifest ]] || { echo "Nothing was installed under $prefix: it has no $manifest" >&2; exit 1; }
    # The manifest lists itself.
    listed=$(cat "$manifest")
    sed -n 's|^file ||p' <<<"$listed" | while read -r file; do
        if within "$file" "$prefix"; then rm -f "$file"; fi
    done
    # The deepest first, so that a folder emptied by its own folders goes too; the folders that the install made to
    # hold the prefix go with it once they are empty.
    sed -n 's|^folder ||p' <<<"$listed" | awk '{ print length($0) "\t" $0 }' | sort -rn | cut -f2- |
        while read -r folder; do
            if within "$folder" "$prefix" || within "$prefix" "$folder"; then rmdir "$folder" 2>/dev/null || true; fi
        done
    echo "Removed the game from $prefix; the save and the preferences stay"
}

usage() {
    echo "Usage: install.sh install BUILD-FOLDER PREFIX | uninstall PREFIX; or, installed, PREFIX/lib/qoxa/uninstall" >&2
    exit 2
}

# The installed copy, started with no words, removes the install that it belongs to.
here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
if [[ $# -eq 0 && $(basename "${BASH_SOURCE[0]}") == uninstall && -f $here/install-manifest.txt ]]; then
    uninstall "$(dirname "$(dirname "$here")")"
    exit
fi
case ${1-} in
install) [[ $# -eq 3 ]] || usage && install_build "$2" "$3" ;;
uninstall) [[ $# -eq 2 ]] || usage && uninstall "$2" ;;
*) usage ;;
esac
