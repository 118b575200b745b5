#!/bin/sh
# The catch lint names exactly the handlers of the fixture whose line says "flagged".
set -eu
fixture=$1/tests/lint/Handlers.cpp.txt
expected=$(grep -n '// flagged' "$fixture" | cut -d: -f1 | sed "s|^|$fixture:|")
actual=$(awk -f "$1/tools/lint/catches.awk" "$fixture" | cut -d: -f1-2 || true)
if [ "$expected" != "$actual" ]; then
    printf 'expected:\n%s\nfound:\n%s\n' "$expected" "$actual"
    exit 1
fi
