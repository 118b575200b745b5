#!/bin/sh
# Installs the build under a new prefix and checks what it gives the desktop: the menu entry and the software centres'
# description pass their validators, the icons, the manual pages and the licence are there, and each names the other
# by the same id.
# Usage: desktop.sh BUILD-FOLDER
set -eu
build=$(realpath "$1")
place=$(mktemp -d)
trap 'rm -rf "$place"' EXIT
prefix=$place/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.qoxa.Qoxa
for file in share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/qoxa.svg \
    share/icons/hicolor/256x256/apps/qoxa.png share/man/man6/qoxa.6 share/man/man6/qoxa-backend.6 \
    share/doc/qoxa/LICENSE share/doc/qoxa/licences/naughty-words.txt share/doc/qoxa/licences/badwords-list.txt; do
    [ -s "$prefix/$file" ] || { echo "The install lacks $file" >&2; exit 1; }
done

desktop-file-validate "$prefix/share/applications/$id.desktop"
# A prefix whose name holds what the entry's quoting must escape still gives a valid entry, which runs the program
# under that prefix once its escapes are undone.
odd=$place/'a "quoted" $HOME `x` 100%'
cmake --install "$build" --prefix "$odd" >/dev/null
desktop-file-validate "$odd/share/applications/$id.desktop"
exec=$(sed -n 's/^Exec="\(.*\)"$/\1/p' "$odd/share/applications/$id.desktop" | sed 's/\\\\/\\/g; s/\\\(.\)/\1/g; s/%%/%/g')
[ "$exec" = "$odd/bin/qoxa" ] || { echo "The entry runs $exec, not $odd/bin/qoxa" >&2; exit 1; }
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml" ||
    { echo "The description launches no installed entry" >&2; exit 1; }
grep -qx "Icon=qoxa" "$prefix/share/applications/$id.desktop" || { echo "The entry names no installed icon" >&2; exit 1; }
{ grep -q "Attribution 4.0 International" "$prefix/share/doc/qoxa/licences/naughty-words.txt" &&
    grep -q "Permission is hereby granted" "$prefix/share/doc/qoxa/licences/badwords-list.txt"; } ||
    { echo "The word lists' licences are not those of their lists" >&2; exit 1; }
# A game in which nothing is charged.
grep -qF '<content_attribute id="money-purchasing">none</content_attribute>' "$prefix/share/metainfo/$id.metainfo.xml" ||
    { echo "The content rating tells of purchases" >&2; exit 1; }
# It points at no address, since nothing here serves one: a software centre would show broken pictures and a dead link.
! grep -qE '<(image|url)' "$prefix/share/metainfo/$id.metainfo.xml" ||
    { echo "The description points at addresses that nothing serves" >&2; exit 1; }
grep -q "<svg" "$prefix/share/icons/hicolor/scalable/apps/qoxa.svg" || { echo "The scalable icon is no SVG" >&2; exit 1; }

# The manual pages format without a warning, and say what the programs' own help says.
for page in qoxa qoxa-backend; do
    warnings=$(MANWIDTH=100 man --warnings -l "$prefix/share/man/man6/$page.6" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "The manual page of $page warns: $warnings" >&2; exit 1; }
    for option in $("$prefix/bin/$page" --help | grep -oE '^ +(-[a-z],)?--[a-z-]+' | sed 's/.*--//'); do
        MANWIDTH=200 man -l "$prefix/share/man/man6/$page.6" 2>/dev/null | grep -qF -- "--$option" ||
            { echo "The manual page of $page lacks --$option" >&2; exit 1; }
    done
done
