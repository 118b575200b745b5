#!/bin/sh
# Configures a release build as a packager would: without the tests' libraries, and with a home whose cache folder
# cannot be written (read-only, in a private mount namespace). The configure must succeed, keep its precompiled headers
# in the build folder, and leave the tests and the benchmarks out.
# Usage: configure.sh SOURCE-FOLDER
set -eu
if [ "${QOXA_OWN_MOUNTS-}" != 1 ]; then
    QOXA_OWN_MOUNTS=1 exec unshare -rm sh ${QOXA_TRACE:+-x} "$0" "$@"
fi
source=$(realpath "$1")
place=$(mktemp -d)
trap 'umount "$place/home/.cache" 2>/dev/null || true; rm -rf "$place"' EXIT

mkdir -p "$place/home/.cache"
mount --bind "$place/home/.cache" "$place/home/.cache"
mount -o remount,bind,ro "$place/home/.cache"
if touch "$place/home/.cache/written" 2>/dev/null; then
    echo "The cache folder could be written" >&2
    exit 1
fi

# Every library that pkg-config knows, but the tests' and the benchmarks'.
mkdir "$place/modules"
for folder in $(pkg-config --variable pc_path pkg-config | tr : ' '); do
    [ -d "$folder" ] || continue
    for module in "$folder"/*.pc; do
        case ${module##*/} in
        gtest*.pc | gmock*.pc | benchmark*.pc) ;;
        *) if [ -e "$module" ] && [ ! -e "$place/modules/${module##*/}" ]; then ln -s "$module" "$place/modules/"; fi ;;
        esac
    done
done

cd "$source"
env -u XDG_CACHE_HOME HOME="$place/home" PKG_CONFIG_LIBDIR="$place/modules" \
    cmake --preset release -B "$place/build" --log-level=WARNING >"$place/configured" 2>&1 ||
    { cat "$place/configured" >&2; echo "The release build could not be configured" >&2; exit 1; }
[ -f "$place/build/build.ninja" ] || { echo "The configure wrote no build" >&2; exit 1; }
if ninja -C "$place/build" -t targets all | grep -E '^(test-|bench-)'; then
    echo "The build without the tests' libraries has tests" >&2
    exit 1
fi
ninja -C "$place/build" -t targets all | grep -q '^qoxa:' || { echo "The build has no game" >&2; exit 1; }
ls "$place"/build/cache/qoxa-build/*/all.pch >/dev/null || { echo "No precompiled header in the build" >&2; exit 1; }
