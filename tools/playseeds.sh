#!/bin/bash
# Plays one script, strict and headless, from an empty data folder on each of a run of seeds in a row, offline or
# against the local back end, and stops at the first seed that fails.
#   tools/playseeds.sh BUILD SCRIPT FOLDER [FIRST_SEED] [COUNT] [online] [window] [more game options...]
# BUILD is a build folder (build/dev); each seed plays in FOLDER/seed-N, where a failing run leaves its log and
# data/failure.png. "online" starts BUILD/qoxa-backend on a free loopback port for each seed and plays against it;
# "window" plays in a real window on an X server of its own (xvfb-run) instead of headless. A script with a line
# "# driver: FILE" is played by its driver (see tests/play/CMakeLists.txt), which starts its own back ends, on each seed.
# Prints one line for each seed and exits 1 when any seed failed.
set -u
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
driver=$(sed -n 's/^# driver: *//p' "$script")
[ -z "$driver" ] || driver=$(dirname "$script")/$driver

backend_pid=
stop_backend() { [ -z "$backend_pid" ] || { kill "$backend_pid" 2>/dev/null; wait "$backend_pid" 2>/dev/null; }; backend_pid=; }
trap stop_backend EXIT

for seed in $(seq "$first" $((first + count - 1))); do
    run=$folder/seed-$seed
    rm -rf "$run" && mkdir -p "$run" && cd "$run" || exit 1
    start=$SECONDS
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
        sh "$driver" "$qoxa" "$build/qoxa-backend" "$build/content" "$script" "$run/week" --seed "$seed" "$@" \
            >out.log 2>err.log
        status=$?
        if [ $status -ne 0 ]; then
            echo "seed $seed: failed after $((SECONDS - start)) s: $(tail -3 out.log | tr '\n' ' ')"
            exit 1
        fi
        echo "seed $seed: passed in $((SECONDS - start)) s"
        continue
    fi
    options=()
    if $online; then
        "$build/qoxa-backend" --port 0 --data-dir backend --content "$build/content" >address 2>backend.err &
        backend_pid=$!
        for _ in $(seq 200); do [ -s address ] && break; sleep 0.05; done
        [ -s address ] || { echo "seed $seed: the back end did not start"; exit 1; }
        options=(--backend "$(head -1 address)")
    fi
    "${game[@]}" --strict --data-dir data --clock 2030-05-17T09:00:00 --seed "$seed" --script "$script" \
        "${options[@]}" "$@" >out.log 2>err.log
    status=$?
    stop_backend
    if [ $status -ne 0 ]; then
        echo "seed $seed: failed after $((SECONDS - start)) s: $(grep -m1 '^qoxa: ' err.log || tail -1 err.log)"
        exit 1
    fi
    echo "seed $seed: passed in $((SECONDS - start)) s"
done
