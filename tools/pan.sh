#!/usr/bin/env bash
# The boutique in a window, measured as a player meets it: the first hour is played headless into a data folder
# (its most resident memory is the session's), then the game is opened on a copy of that save with no script in a
# 1280x720 window under Xvfb. For 10 s the window is left at rest, then for 10 s the camera is dragged round in
# circles with the mouse. Each figure is printed with `uptime` beside it.
#
#   tools/pan.sh [--busy] [--save DIR] [--seconds N] [BUILD]
#
# BUILD is a build folder (build/release by default). --busy runs everything beside eight busy shell loops, stopped
# at the end. --save reuses the data folder that an earlier run left (it is copied, never changed); without it the
# first hour is played again and its folder kept under the build as pan-save.
#
# Frames are counted by a small library preloaded into the game that counts its calls of SDL_GL_SwapWindow (one a
# frame drawn); the processor time is that of the whole process, from /proc.
set -euo pipefail

busy=0
save=
seconds=10
build=build/release
while (($#)); do
    case $1 in
    --busy) busy=1 ;;
    --save) save=$2; shift ;;
    --seconds) seconds=$2; shift ;;
    -h | --help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) build=$1 ;;
    esac
    shift
done
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)
game=$build/qoxa
[[ -x $game ]] || { echo "no game at $game: ./qoxa build release game" >&2; exit 1; }
for tool in Xvfb xdotool cc; do
    command -v "$tool" > /dev/null || { echo "$tool is needed" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    wait 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

load() { uptime | sed 's/.*load average: /load /'; }

if ((busy)); then
    for _ in $(seq 8); do
        (while :; do :; done) &
        pids+=($!)
    done
    echo "eight busy loops: ${pids[*]}"
fi

# The frame counter: the count of swaps, written into a file of eight bytes at each one.
cat > "$work/swaps.c" << 'EOF'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
static long long swaps;
static int out = -1;
void SDL_GL_SwapWindow(void* window)
{
    static void (*real)(void*);
    if (!real)
        real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    if (out < 0 && getenv("PAN_SWAPS"))
        out = open(getenv("PAN_SWAPS"), O_WRONLY | O_CREAT, 0644);
    ++swaps;
    if (out >= 0)
        (void)!pwrite(out, &swaps, sizeof swaps, 0);
}
EOF
cc -O2 -shared -fPIC -o "$work/swaps.so" "$work/swaps.c" -ldl

swaps() { [[ -s $work/swaps ]] && od -An -t d8 "$work/swaps" | tr -d ' ' || echo 0; }
# Clock ticks of processor time of process $1 (user and system).
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

if [[ -z $save ]]; then
    save=$build/pan-save
    rm -rf "$save" && mkdir -p "$save"
    echo "playing the first hour headless into $save ($(load))"
    (cd "$save" && /usr/bin/time -v -o "$work/time.txt" "$game" --headless --strict --data-dir "$save/data" \
        --clock 2030-05-17T09:00:00 --seed 1 --size 1280x720 --script "$root/tests/play/first_hour.play" \
        > "$work/hour.log" 2>&1) || { tail -n 20 "$work/hour.log"; exit 1; }
    kb=$(awk -F': ' '/Maximum resident/ { print $2 }' "$work/time.txt")
    echo "the first hour, headless: most resident $(awk -v kb="$kb" 'BEGIN { printf "%.1f", kb / 1024 }') MiB ($(load))"
fi
[[ -d $save/data ]] || { echo "no data folder in $save" >&2; exit 1; }
cp -r "$save/data" "$work/data"

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done
export DISPLAY=$display

PAN_SWAPS=$work/swaps LD_PRELOAD=$work/swaps.so "$game" --data-dir "$work/data" --clock 2030-05-17T11:00:00 \
    --size 1280x720 > "$work/game.log" 2>&1 &
gamepid=$!
pids+=("$gamepid")
sleep 15
kill -0 "$gamepid" 2> /dev/null || { echo "the game ended:"; tail -n 20 "$work/game.log"; exit 1; }

# measure NAME COMMAND...: frames a second and processor time while COMMAND runs for the seconds asked.
measure() {
    local name=$1 frames0 ticks0 start frames1 ticks1 end
    shift
    frames0=$(swaps) ticks0=$(ticks "$gamepid") start=$(date +%s.%N)
    "$@"
    frames1=$(swaps) ticks1=$(ticks "$gamepid") end=$(date +%s.%N)
    awk -v name="$name" -v f=$((frames1 - frames0)) -v t=$((ticks1 - ticks0)) -v hz="$hz" -v s="$start" \
        -v e="$end" -v load="$(load)" 'BEGIN {
            wall = e - s; cpu = t / hz
            printf "%s: %.1f frames a second, %.2f cores, %.1f ms of processor a frame (%d frames in %.1f s; %s)\n",
                name, f / wall, cpu / wall, f ? 1000 * cpu / f : 0, f, wall, load }'
}

rest() { sleep "$seconds"; }
# Round and round a circle of 150 pixels about the middle of the floor, a turn a second, for the seconds asked.
drag() {
    local points end i=0
    mapfile -t points < <(awk 'BEGIN { for (i = 0; i < 63; ++i) printf "%d %d\n", 640 + 150 * sin(i * 0.1), 270 + 150 * cos(i * 0.1) }')
    end=$((${EPOCHREALTIME/./} + seconds * 1000000))
    xdotool mousemove 640 420 mousedown 1
    while ((${EPOCHREALTIME/./} < end)); do
        # shellcheck disable=SC2086 # the point is two words
        xdotool mousemove ${points[i++ % ${#points[@]}]}
        sleep 0.01
    done
    xdotool mouseup 1
}

measure "at rest" rest
measure "the camera dragged" drag
sleep 2
measure "at rest again" rest
awk '/VmHWM/ { printf "the window: most resident %.1f MiB\n", $2 / 1024 }' "/proc/$gamepid/status"
