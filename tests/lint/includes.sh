#!/bin/sh
# The include lint names exactly the includes that go up: through the libraries' own order, from a game's header,
# and from a game's .cpp file that the known list does not accept; and a line of the known list that no file needs.
set -eu
lint=$1/tools/lint/includes.awk
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p docs src/engine src/kits src/data src/player src/menu
cat > docs/architecture.md <<'DOC'
The order of the game's folders: `data` < `player` < `menu`.

## Includes that still go up

- `player/Known.cpp`: `menu/Menu.h`
- `player/Gone.cpp`: `menu/Menu.h`

## Names
DOC
printf 'src/player/Known.cpp menu/Menu.h\nsrc/player/Gone.cpp menu/Menu.h\n' > known.txt
printf '#include "runtime/Log.h"\n#include "kits/tween/Ease.h"\n#include "player/Data.h"\n' > src/engine/Up.cpp
printf '#include "engine/Application.h"\n#include "kits/Other.h"\n' > src/kits/Down.cpp
printf '#include "player/Data.h"\n' > src/data/Up.h
printf '#include "data/Row.h"\n#include "menu/Menu.h"\n' > src/player/Up.cpp
printf '#include "menu/Menu.h"\n' > src/player/Known.cpp
printf '#include "data/Row.h"\n' > src/player/Gone.cpp
printf '#include "menu/Menu.h"\n' > src/player/Up.h
expected='src/engine/Up.cpp:2: a source of engine includes one of kits, which lies above it
src/engine/Up.cpp:3: a source of engine includes one of player, which lies above it
src/kits/Down.cpp:1:ok
src/data/Up.h:1: a header of data includes one of player, which lies above it
src/player/Up.cpp:2: a source of player includes one of menu, which lies above it
  (docs/architecture.md, under "Includes that still go up", says how such an include is cured)
src/player/Up.h:1: a header of player includes one of menu, which lies above it
src/player/Gone.cpp: no longer includes menu/Menu.h; take its line out of known.txt'
actual=$(awk -v known=known.txt -f "$lint" docs/architecture.md src/engine/Up.cpp src/kits/Down.cpp src/data/Up.h \
    src/player/Up.cpp src/player/Known.cpp src/player/Gone.cpp src/player/Up.h || true)
expected=$(printf '%s\n' "$expected" | grep -v ':ok$')
if [ "$expected" != "$actual" ]; then
    printf 'expected:\n%s\nfound:\n%s\n' "$expected" "$actual"
    exit 1
fi
