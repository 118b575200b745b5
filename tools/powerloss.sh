#!/bin/bash
# Turns a copy of a folder, taken when the game was killed, into what a power loss at that moment could have left:
# every change that the write-kill shim noted in its power log (QOXA_POWER_LOG, for the folder QOXA_POWER_ROOT) and
# that no sync made durable is taken back, from the newest, and a file renamed into place before its content was
# synced is gone. Bytes written through a stream are not seen by the shim and stay.
#   tools/powerloss.sh LOG ROOT COPY
# Prints the number of files that it changed in COPY.
set -u
log=$1 root=${2%/} copy=${3%/}
declare -A pending=()
while read -r kind first second third path; do
    case $kind in
    undo) pending[$path]+=" $first:$second:$third" ;;
    dirty) pending[$first]+=" dirty" ;;
    synced)
        if [ "$first" = "*" ]; then pending=(); else unset "pending[$first]"; fi
        ;;
    renamed)
        # What was at the target before is replaced; what comes with the source is lost unless it was synced.
        if [ -n "${pending[$first]:-}" ]; then pending[$second]=" lost"; else unset "pending[$second]"; fi
        unset "pending[$first]"
        ;;
    deleted) unset "pending[$first]" ;;
    esac
done <"$log/log"
changed=0
for path in "${!pending[@]}"; do
    target=$copy${path#"$root"}
    [ "$target" != "$path" ] && [ -e "$target" ] || continue
    read -r -a entries <<<"${pending[$path]}"
    if [[ " ${entries[*]} " == *" lost "* ]]; then
        rm -f "$target"
        changed=$((changed + 1))
        continue
    fi
    undone=0
    for ((index = ${#entries[@]} - 1; index >= 0; index--)); do
        IFS=: read -r number size offset <<<"${entries[index]}"
        [ -n "${size:-}" ] || continue
        [ -s "$log/$number" ] &&
            dd if="$log/$number" of="$target" bs=64K seek="$offset" oflag=seek_bytes conv=notrunc status=none
        truncate -s "$size" "$target"
        undone=1
    done
    changed=$((changed + undone))
done
echo "$changed"
