#!/bin/bash
# Plays one script, strict and headless, from an empty data folder on each of a run of seeds in a row, offline or
# against the local back end, and notes each seed that fails.
#   tools/playseeds.sh BUILD SCRIPT FOLDER [FIRST_SEED] [COUNT] [online] [window] [more game options...]
# BUILD is a build folder (build/dev); each seed plays in FOLDER/seed-N, where a failing run leaves its log and
# data/failure.png. "online" starts BUILD/qoxa-backend on a free loopback port for each seed and plays against it, as a
# script with a line "# online" always does (tests/play/online.sh, at the script's clock for "# online: same clock");
# "window" plays in a real window on an X server of its own (xvfb-run) instead of headless. A script with a line
# "# driver: FILE" is played by its driver (see tests/play/CMakeLists.txt), which starts its own back ends, on each seed.
# A script with a line "# save: NAME" starts, as under CTest, on the prepared save that tests/play/saves/NAME.play
# and NAME.sql make, played on the same seed first (FOLDER/seed-N/save) and kept for the seed's later scripts
# (FOLDER/saves/seed-N/NAME); the script then starts at the clock of its line "# clock: ...". A script with a
# later/NAME.play beside it is followed by that next session on the data it left, at that script's clock, as under CTest.
# Without more game options, a script's first line "# options: ..." gives them, as it does for the script's first CTest.
# Prints one line for each seed, plays on past a failing seed, and exits 1 when any seed failed. A seed that passes
# leaves nothing behind (its data can run to hundreds of megabytes) unless PLAYSEEDS_KEEP=1 is set.
set -u
tools=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd) script=$(realpath "$2") folder=$3 first=${4:-1} count=${5:-20}
shift $(($# < 5 ? $# : 5))
online=false window=false
if [ "${1:-}" = online ]; then
    online=true
    shift
fi
if [ "${1:-}" = window ]; then
    window=true
    shift
fi
game=("$build/qoxa" --headless)
! $window || game=(xvfb-run -a -s "-screen 0 1280x720x24" "$build/qoxa")
mkdir -p "$folder" && folder=$(cd "$folder" && pwd) || exit 1
# Two runs in one folder would remove each other's seeds and saves as they play, and a game whose folder went away
# fails with no log left to tell why.
exec 9>"$folder/.playing"
flock -n 9 || {
    echo "another run plays in $folder" >&2
    exit 2
}
driver=$(sed -n 's/^# driver: *//p' "$script")
[ -z "$driver" ] || driver=$(dirname "$script")/$driver
save=$(sed -n 's/^# save: *//p' "$script")
clock=$(sed -n 's/^# clock: *//p' "$script" | head -1)
[ -n "$clock" ] || clock=2030-05-17T09:00:00
! grep -q '^# online' "$script" || online=true
if [ $# -eq 0 ]; then
    read -ra options <<<"$(sed -n 's/^# options: *//p' "$script" | head -1)"
    set -- "${options[@]}"
fi
# The next session that later/NAME.play plays on the data that the script left, as under CTest.
later=$(dirname "$script")/later/$(basename "$script")
later_clock=$(sed -n 's/^# clock: *//p' "$later" 2>/dev/null | head -1)
saves=$(dirname "$script")/saves
[ -d "$saves" ] || saves=$(dirname "$script")/../saves

# SEED: makes the prepared save of that seed in FOLDER/saves/seed-SEED/NAME unless it is there, as CTest makes it.
make_save() {
    local made=$folder/saves/seed-$1/$save
    [ -f "$made/.made" ] && return 0
    rm -rf "$made" && mkdir -p "$made" || return 1
    (cd "$made" && "$build/qoxa" --headless --strict --data-dir data --clock 2030-05-17T09:00:00 --seed "$1" \
        --script "$saves/$save.play" --size 1280x720 >save.out 2>save.err &&
        (cd "$saves" && sqlite3 "$made/data/.Qoxa/user.db" <"$save.sql") && rm save.out save.err) || {
        echo "seed $1: the save $save failed: $(grep -m1 '^qoxa: ' "$made/save.err" || tail -1 "$made/save.err" 2>&1)"
        return 1
    }
    touch "$made/.made"
}

# RUN: removes a passed seed's folder, unless PLAYSEEDS_KEEP=1 asks to keep it.
forget() {
    [ "${PLAYSEEDS_KEEP:-0}" = 1 ] && return 0
    cd "$folder" && rm -rf "$1"
}

failed=false
for seed in $(seq "$first" $((first + count - 1))); do
    run=$folder/seed-$seed
    rm -rf "$run" && mkdir -p "$run" && cd "$run" || exit 1
    start=$SECONDS
    if [ -n "$save" ]; then
        make_save "$seed" || { failed=true; continue; }
    fi
    if [ -n "$driver" ]; then
        # The driver takes the game as one word and plays it headless, so a window's game is a wrapper that opens
        # one on an X server of its own.
        qoxa=$build/qoxa
        if $window; then
            cat >window.sh <<WRAPPER
#!/bin/sh
for argument; do shift; [ "\$argument" = --headless ] || set -- "\$@" "\$argument"; done
exec xvfb-run -a -s "-screen 0 1280x720x24" "$build/qoxa" "\$@"
WRAPPER
            chmod +x window.sh && qoxa=$run/window.sh
        fi
        # The driver copies the save from saves/NAME beside its folder.
        [ -z "$save" ] || { mkdir -p saves && cp -R "$folder/saves/seed-$seed/$save" saves/; }
        sh "$driver" "$qoxa" "$build/qoxa-backend" "$build/content" "$script" "$run/week" --seed "$seed" "$@" \
            >out.log 2>err.log
        status=$?
        if [ $status -ne 0 ]; then
            echo "seed $seed: failed after $((SECONDS - start)) s: $(tail -3 out.log | tr '\n' ' ')"
            failed=true
            continue
        fi
        echo "seed $seed: passed in $((SECONDS - start)) s"
        forget "$run"
        continue
    fi
    if [ -n "$save" ]; then
        cp -R "$folder/saves/seed-$seed/$save/." . && rm -f .made
    fi
    runner=()
    ! $online || runner=(sh "$tools/../tests/play/online.sh" "$build/qoxa-backend" "$build/content")
    "${runner[@]}" "${game[@]}" --strict --data-dir data --clock "$clock" --seed "$seed" --script "$script" "$@" \
        >out.log 2>err.log
    status=$?
    if [ $status -eq 0 ] && [ -f "$later" ]; then
        read -ra later_options <<<"$(sed -n 's/^# options: *//p' "$later" | head -1)"
        "${game[@]}" --strict --data-dir data --clock "$later_clock" --seed "$seed" --script "$later" \
            "${later_options[@]}" >later.out.log 2>later.err.log
        status=$?
        [ $status -eq 0 ] || mv later.err.log err.log
    fi
    if [ $status -ne 0 ]; then
        echo "seed $seed: failed after $((SECONDS - start)) s: $(grep -m1 '^qoxa: ' err.log || tail -1 err.log)"
        failed=true
        continue
    fi
    echo "seed $seed: passed in $((SECONDS - start)) s"
    forget "$run"
done
! $failed
