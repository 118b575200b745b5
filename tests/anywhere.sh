#!/bin/sh
# The README's installs as they are written, with the arguments that ./qoxa gives the install after its build: under
# ~/.local on a new account, which has no such folder yet, under a prefix some folders deep in none, and under
# /opt/qoxa, which is not there either (in a private mount namespace, whose /opt is a folder of its own). Each install
# makes its prefix, strips the programs and installs only the libraries that a program loads, and its uninstall takes
# away every folder that it made.
# Usage: anywhere.sh BUILD-FOLDER SOURCE-FOLDER
set -eu
# A private mount namespace, whose /opt is a folder of its own.
if [ "${QOXA_OWN_OPT-}" != 1 ]; then
    QOXA_OWN_OPT=1 exec unshare -rm sh "$0" "$@"
fi
mount -t tmpfs opt /opt
build=$(realpath "$1") source=$(realpath "$2")
place=$(mktemp -d)
trap 'rm -rf "$place"' EXIT
script=$source/tools/install/install.sh

# What each install must hold, and only that: every library is one that an installed program or library needs.
check() {
    prefix=$1
    for file in bin/qoxa bin/qoxa-backend share/games/qoxa/scenes/Game.xml share/games/qoxa/app.db \
        share/applications/org.qoxa.Qoxa.desktop; do
        [ -f "$prefix/$file" ] || { echo "The install under $prefix lacks $file" >&2; exit 1; }
    done
    for program in "$prefix"/bin/* "$prefix"/lib/qoxa/*.so; do
        if readelf -S --wide "$program" | grep -q '\.debug_info'; then
            echo "$program keeps its debug information" >&2
            exit 1
        fi
    done
    readelf -d "$prefix"/bin/* "$prefix"/lib/qoxa/*.so | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' | sort -u \
        >"$place/needed"
    for library in "$prefix"/lib/qoxa/*.so; do
        grep -qxF "${library##*/}" "$place/needed" || { echo "Nothing loads the installed $library" >&2; exit 1; }
    done
    for folder in sheets art; do
        [ ! -e "$prefix/share/games/qoxa/$folder" ] || { echo "The install ships the content's $folder" >&2; exit 1; }
    done
}

# A new account: its home is there, and nothing in it.
mkdir "$place/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_STATE_HOME XDG_CACHE_HOME
export HOME="$place/home"
"$script" install "$build" "$HOME/.local" >/dev/null
check "$place/home/.local"
"$script" uninstall "$place/home/.local" >/dev/null
[ -z "$(ls -A "$place/home")" ] || { echo "The uninstall left $(ls -A "$place/home") in the new home" >&2; exit 1; }

# A prefix some folders deep in one that is not there.
"$script" install "$build" "$place/deep/er/prefix" >/dev/null
"$script" uninstall "$place/deep/er/prefix" >/dev/null
[ ! -e "$place/deep" ] || { echo "The uninstall left the folders that held its prefix" >&2; exit 1; }

"$script" install "$build" /opt/qoxa >/dev/null
check /opt/qoxa
"$script" uninstall /opt/qoxa >/dev/null
[ -z "$(ls -A /opt)" ] || { echo "The uninstall left $(ls -A /opt) in /opt" >&2; exit 1; }
