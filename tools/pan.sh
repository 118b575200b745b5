#!/usr/bin/env bash
# The boutique in a window, measured as a player meets it: the first hour is played headless into a data folder
# (its most resident memory is the session's), then the game is opened on a copy of that save with no script in a
# 1280x720 window under Xvfb, on the first display that is free. For 10 s the window is left at rest, then for 10 s
# the camera is dragged round in circles with the mouse. Each figure is printed with `uptime` beside it.
#
# The drag starts on open floor: before the measure, a few places are each dragged half a turn, and the first whose
# drag changed most of the window's picture, as only a moving camera does, is the one dragged from. The run fails
# when none does, or when the measured drag leaves the picture half a turn in much as it found it.
#
#   tools/pan.sh [--busy] [--save DIR] [--seconds N] [--log FILE] [--perf DIR] [--frame-times] [--threads] [BUILD]
#
# BUILD is a build folder (build/release by default). --busy runs everything beside eight busy shell loops, stopped
# at the end. --save reuses the data folder that an earlier run left (it is copied, never changed); without it the
# first hour is played again and its folder kept under the build as pan-save. --log keeps the window's log there.
# --perf records the game's process with `perf record -g` while each figure is measured (read the files with
# `perf report -i`). --frame-times starts the game with it, so that the log tells where its frames' time went.
# --threads prints, after each figure, each of the game's threads by its name with its processor time a frame in the
# figure's seconds (user and system, from /proc/PID/task), the part of it spent in the kernel, and how often a frame
# it went to sleep of itself (a thread that waits by spinning sleeps little for its time).
#
# Frames are counted by a small library preloaded into the game that counts its calls of SDL_GL_SwapWindow (one a
# frame drawn); the processor time is that of the whole process, from /proc.
set -euo pipefail

busy=0
save=
seconds=10
log=
perfdir=
times=()
threads=0
build=build/release
while (($#)); do
    case $1 in
    --busy) busy=1 ;;
    --save) save=$2; shift ;;
    --seconds) seconds=$2; shift ;;
    --log) log=$2; shift ;;
    --perf) perfdir=$2; shift ;;
    --frame-times) times=(--frame-times) ;;
    --threads) threads=1 ;;
    -h | --help) sed -n '2,23p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) build=$1 ;;
    esac
    shift
done
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)
game=$build/qoxa
[[ -x $game ]] || { echo "no game at $game: ./qoxa build release game" >&2; exit 1; }
[[ -z $perfdir ]] || { mkdir -p "$perfdir" && perfdir=$(cd "$perfdir" && pwd); }
for tool in Xvfb xdotool cc uptime ${perfdir:+perf}; do
    command -v "$tool" > /dev/null || { echo "$tool is needed" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    wait 2> /dev/null || true
    [[ -z $log || ! -e $work/game.log ]] || cp "$work/game.log" "$log"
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

# The window's picture, grabbed from the X server (`picture grab FILE`: 32 bits a pixel), and the share of the pixels of
# two such pictures that differ by more than a few levels in a channel (`picture apart FILE FILE`).
cat > "$work/picture.c" << 'EOF'
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
static int grab(const char* path)
{
    Display* display = XOpenDisplay(NULL);
    if (!display)
        return 1;
    XWindowAttributes root;
    XGetWindowAttributes(display, DefaultRootWindow(display), &root);
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, root.width, root.height, AllPlanes, ZPixmap);
    FILE* file = fopen(path, "wb");
    if (!image || image->bits_per_pixel != 32 || !file)
        return 1;
    fwrite(image->data, 4, (size_t)root.width * root.height, file);
    return fclose(file) != 0;
}
static int apart(const char* one, const char* other)
{
    FILE* a = fopen(one, "rb");
    FILE* b = fopen(other, "rb");
    if (!a || !b)
        return 1;
    long pixels = 0, differ = 0;
    unsigned char p[4], q[4];
    while (fread(p, 1, 4, a) == 4 && fread(q, 1, 4, b) == 4) {
        ++pixels;
        for (int channel = 0; channel < 3; ++channel)
            if (abs(p[channel] - q[channel]) > 8) {
                ++differ;
                break;
            }
    }
    printf("%.3f\n", pixels ? (double)differ / pixels : 0.0);
    return 0;
}
int main(int argc, char** argv)
{
    if (argc == 3 && !strcmp(argv[1], "grab"))
        return grab(argv[2]);
    if (argc == 4 && !strcmp(argv[1], "apart"))
        return apart(argv[2], argv[3]);
    return 2;
}
EOF
cc -O2 -o "$work/picture" "$work/picture.c" -lX11

swaps() { [[ -s $work/swaps ]] && od -An -t d8 "$work/swaps" | tr -d ' ' || echo 0; }
# Clock ticks of processor time of process $1 (user and system).
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
# Each thread of process $1 on a line: its id, user and system ticks, the times it went to sleep of itself, and its
# name (which may hold spaces).
tasks() {
    local task stat name sleeps
    for task in /proc/"$1"/task/*; do
        { read -r stat < "$task/stat" && read -r name < "$task/comm" &&
            sleeps=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status"); } 2> /dev/null || continue
        # The fields after the name, which ends at the last parenthesis: utime and stime are the 12th and 13th.
        # shellcheck disable=SC2086 # split into the fields
        set -- ${stat##*) }
        echo "${task##*/} ${12} ${13} $sleeps $name"
    done
}
# by_thread BEFORE AFTER FRAMES: the threads' time between two lists of `tasks`, in ms a frame, the dearest first.
# A thread that ended within the time is left out (its ticks went with it); one that began in it counts from nothing.
# Threads that the game did not name bear the program's name, as the main thread does, which is marked.
by_thread() {
    awk -v frames="$3" -v hz="$hz" -v main="$gamepid" '
        NR == FNR { user[$1] = $2; sys[$1] = $3; sleeps[$1] = $4; next }
        {
            u = $2 - user[$1]; s = $3 - sys[$1]; w = $4 - sleeps[$1]; id = $1
            name = $0; sub(/^[^ ]+ [^ ]+ [^ ]+ [^ ]+ /, "", name)
            if (id == main) name = name " (main)"
            ms = 1000 * (u + s) / hz / frames; kernel = 1000 * s / hz / frames; all += ms; allkernel += kernel
            if (ms >= 0.005 || w / frames >= 0.05)
                printf "%.4f\t    %-16s %7d %6.2f ms a frame, %5.2f in the kernel, %5.1f sleeps a frame\n", ms, name,
                    id, ms, kernel, w / frames
            else
                idle[name]++
        }
        END {
            for (name in idle) { list = list sep name (idle[name] > 1 ? " x" idle[name] : ""); sep = ", "; count += idle[name] }
            if (count) printf "-1\t    and %d threads idle (not a tick, under 0.05 sleeps a frame): %s\n", count, list
            printf "-2\t    %-24s %6.2f ms a frame, %5.2f in the kernel\n", "all its threads", all, allkernel
        }
    ' "$1" "$2" | sort -t$'\t' -k1,1 -rn | cut -f2
}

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

# Xvfb takes the first free display itself and tells its number.
Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp > "$work/display" 2> "$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
display=:$(head -n 1 "$work/display")
export DISPLAY=$display

PAN_SWAPS=$work/swaps LD_PRELOAD=$work/swaps.so "$game" --data-dir "$work/data" --clock 2030-05-17T11:00:00 \
    --size 1280x720 "${times[@]}" > "$work/game.log" 2>&1 &
gamepid=$!
pids+=("$gamepid")
sleep 15
kill -0 "$gamepid" 2> /dev/null || { echo "the game ended:"; tail -n 20 "$work/game.log"; exit 1; }

# measure NAME COMMAND...: frames a second and processor time while COMMAND runs for the seconds asked; with --perf,
# recorded into DIR/rest.data, DIR/drag.data or DIR/rest-again.data.
measure() {
    local name=$1 frames0 ticks0 start frames1 ticks1 end recorder=
    shift
    if [[ -n $perfdir ]]; then
        perf record -g -q -p "$gamepid" -o "$perfdir/$(case $name in *again) echo rest-again ;; *dragged) echo drag ;; *) echo rest ;; esac).data" \
            > /dev/null 2>&1 &
        recorder=$!
        sleep 0.5
    fi
    if ((threads)); then tasks "$gamepid" > "$work/tasks0"; fi
    frames0=$(swaps) ticks0=$(ticks "$gamepid") start=$(date +%s.%N)
    "$@"
    frames1=$(swaps) ticks1=$(ticks "$gamepid") end=$(date +%s.%N)
    if ((threads)); then tasks "$gamepid" > "$work/tasks1"; fi
    if [[ -n $recorder ]]; then
        kill -INT "$recorder"
        wait "$recorder" || true
    fi
    awk -v name="$name" -v f=$((frames1 - frames0)) -v t=$((ticks1 - ticks0)) -v hz="$hz" -v s="$start" \
        -v e="$end" -v load="$(load)" 'BEGIN {
            wall = e - s; cpu = t / hz
            printf "%s: %.1f frames a second, %.2f cores, %.1f ms of processor a frame (%d frames in %.1f s; %s)\n",
                name, f / wall, cpu / wall, f ? 1000 * cpu / f : 0, f, wall, load }'
    if ((threads && frames1 > frames0)); then by_thread "$work/tasks0" "$work/tasks1" $((frames1 - frames0)); fi
}

rest() { sleep "$seconds"; }
# The share of the window that changed between two pictures for a drag to count as the camera's: walking figures
# change a few hundredths of it in the same time, a moved rack or an opened panel less than a tenth.
moved=0.25
# drag X Y [SECONDS]: round and round a circle of 150 pixels whose lowest point is X, Y, a turn a second, for the
# seconds asked or one turn, and on to the end of the turn, so that the camera comes to rest where it started and is
# not flung; the picture half a turn in goes to $work/far.
drag() {
    local x=$1 y=$2 points end i=0
    mapfile -t points < <(awk -v x="$x" -v y="$y" 'BEGIN { for (i = 0; i < 63; ++i) printf "%d %d\n", x + 150 * sin(i * 0.1), y - 150 + 150 * cos(i * 0.1) }')
    end=$((${EPOCHREALTIME/./} + ${3:-0} * 1000000))
    xdotool mousemove "$x" "$y" mousedown 1
    while ((i < ${#points[@]} || ${EPOCHREALTIME/./} < end || i % ${#points[@]} != 0)); do
        # shellcheck disable=SC2086 # the point is two words
        xdotool mousemove ${points[i++ % ${#points[@]}]}
        ((i == ${#points[@]} / 2)) && "$work/picture" grab "$work/far"
        sleep 0.01
    done
    xdotool mousemove "$x" "$y" mouseup 1
}
# A point of open floor to drag from: a press on a rack or a widget would move that, or open something, rather than
# the camera. Each place is tried with a turn; the first whose picture half a turn in had changed as the camera's
# moves make it is taken.
floor=
for place in "640 420" "640 560" "400 480" "880 480" "640 330" "300 620" "980 620"; do
    # shellcheck disable=SC2086 # the place is two words
    drag $place
    sleep 1
    "$work/picture" grab "$work/back"
    share=$("$work/picture" apart "$work/back" "$work/far")
    echo "a half turn from ($place) changed $share of the window"
    if awk -v share="$share" -v moved="$moved" 'BEGIN { exit !(share >= moved) }'; then
        floor=$place
        break
    fi
done
[[ -n $floor ]] || { echo "no place to drag the camera from: every drag moved less than $moved of the window"; exit 1; }
# Back to 30 frames a second, left alone.
sleep 4

measure "at rest" rest
# shellcheck disable=SC2086 # the place is two words
measure "the camera dragged" drag $floor "$seconds"
"$work/picture" grab "$work/back"
share=$("$work/picture" apart "$work/back" "$work/far")
awk -v share="$share" -v moved="$moved" 'BEGIN { exit !(share >= moved) }' ||
    { echo "the camera did not move: half a turn into the drag, $share of the window had changed"; exit 1; }
echo "half a turn into the drag $share of the window had changed"
sleep 2
measure "at rest again" rest
awk '/VmHWM/ { printf "the window: most resident %.1f MiB\n", $2 / 1024 }' "/proc/$gamepid/status"
