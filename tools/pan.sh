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
#   tools/pan.sh [--busy] [--save DIR] [--seconds N] [--log FILE] [--perf DIR] [--frame-times] [--threads] [--passes]
#                [--pictures DIR] [--still] [--rest-first] [--rest-only] [--dwarf] [BUILD]
#
# BUILD is a build folder (build/release by default). --busy runs everything beside eight busy shell loops, stopped
# at the end. --save reuses the data folder that an earlier run left (it is copied, never changed); without it the
# first hour is played again and its folder kept under the build as pan-save. --log keeps the window's log there.
# --perf records the game's process with `perf record -g` while each figure is measured (read the files with
# `perf report -i`). --frame-times starts the game with it, so that the log tells where its frames' time went.
# --threads prints, after each figure, each of the game's threads by its name with its processor time a frame in the
# figure's seconds (user and system, from /proc/PID/task), the part of it spent in the kernel, and how often a frame
# it went to sleep of itself (a thread that waits by spinning sleeps little for its time). --passes prints, after each
# figure, the software driver's threads' time a frame by the shader that drew (see below); it slows the frames, and
# the figures measured with it are not the game's.
#
# --pictures keeps the window's picture at the end of the rest and of the rest again in DIR, as rest.raw and
# rest-again.raw (1280x720, four bytes a pixel, blue first). --still leaves the measured drag out: the window is left
# at rest for as long in its place, so that at rest again shows what the game's time alone does to a frame (shoppers
# come in as the boutique's day goes on), measured as after a drag. --rest-first measures the window at rest once
# before anything has been dragged too, as a player meets it who has not touched it yet. --rest-only ends the run after
# the figure at rest, for a short measure of that alone. --dwarf has --perf unwind each sample's stack from a copy of
# it (`--call-graph dwarf` at 700 samples a second), which the release build needs, keeping no frame pointers.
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
passes=0
pictures=
still=0
restfirst=0
restonly=0
callgraph=(-g)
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
    --passes) passes=1 ;;
    --pictures) pictures=$2; shift ;;
    --still) still=1 ;;
    --rest-first) restfirst=1 ;;
    --rest-only) restonly=1 ;;
    --dwarf) callgraph=(--call-graph dwarf,16384 -F 700) ;;
    -h | --help) sed -n '2,34p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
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

# With --passes, a second library preloaded into the game puts the software driver's threads' time by what they drew:
# while the file $PAN_PASSES_ON exists, it has the driver finish its work before and after each draw, copy between
# buffers and clear, and adds the time that the threads named llvmpipe-N took meanwhile (from
# /proc/self/task/*/schedstat) to the shader whose program drew, named by the comment that leads its source. The
# first frame after the file goes, it writes ms a frame and calls a frame for each into $PAN_PASSES_OUT. Each finish
# wakes the driver's threads, some tens of microseconds of their time, which lands on the many small draws.
if ((passes)); then
    cat > "$work/passes.c" << 'EOF'
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
enum { Programs = 4096, Copies = Programs, Clears, Keys };
static char names[Programs][64], stageNames[65536][64];
static double spent[Keys];
static long calls[Keys];
static long long frames;
static unsigned current;
static int threads[64], threadCount = -1, was;
static void (*finish)(void);
static void FindThreads(void)
{
    DIR* tasks = opendir("/proc/self/task");
    struct dirent* task;
    threadCount = 0;
    while (tasks && (task = readdir(tasks)) && threadCount < 64) {
        char path[300], name[32] = "";
        snprintf(path, sizeof path, "/proc/self/task/%s/comm", task->d_name);
        FILE* file = fopen(path, "r");
        if (file && fgets(name, sizeof name, file) && !strncmp(name, "llvmpipe-", 9))
            threads[threadCount++] = atoi(task->d_name);
        if (file)
            fclose(file);
    }
    if (tasks)
        closedir(tasks);
}
static double DriverNanoseconds(void)
{
    double all = 0;
    for (int i = 0; i < threadCount; ++i) {
        char path[64];
        unsigned long long ran = 0;
        snprintf(path, sizeof path, "/proc/self/task/%d/schedstat", threads[i]);
        FILE* file = fopen(path, "r");
        if (file && fscanf(file, "%llu", &ran) == 1)
            all += ran;
        if (file)
            fclose(file);
    }
    return all;
}
static int On(void)
{
    const char* flag = getenv("PAN_PASSES_ON");
    return flag && access(flag, F_OK) == 0;
}
#define REAL(name, ...)                                                                                                \
    static void (*real)(__VA_ARGS__);                                                                                  \
    if (!real)                                                                                                         \
    real = (void (*)(__VA_ARGS__))dlsym(RTLD_NEXT, #name)
#define TIMED(key, call)                                                                                               \
    do {                                                                                                               \
        if (!On()) {                                                                                                   \
            call;                                                                                                      \
            return;                                                                                                    \
        }                                                                                                              \
        if (!finish)                                                                                                   \
            finish = (void (*)(void))dlsym(RTLD_NEXT, "glFinish");                                                     \
        finish();                                                                                                      \
        const double before = DriverNanoseconds();                                                                     \
        call;                                                                                                          \
        finish();                                                                                                      \
        spent[key] += DriverNanoseconds() - before;                                                                    \
        ++calls[key];                                                                                                  \
    } while (0)
void glShaderSource(unsigned shader, int count, const char* const* texts, const int* lengths)
{
    REAL(glShaderSource, unsigned, int, const char* const*, const int*);
    for (int i = 0; i < count && shader < 65536 && !stageNames[shader][0]; ++i)
        if (!strncmp(texts[i], "// ", 3))
            sscanf(texts[i] + 3, "%63[^\n]", stageNames[shader]);
    real(shader, count, texts, lengths);
}
void glAttachShader(unsigned program, unsigned shader)
{
    REAL(glAttachShader, unsigned, unsigned);
    if (program < Programs && shader < 65536 && !names[program][0])
        strcpy(names[program], stageNames[shader]);
    real(program, shader);
}
void glUseProgram(unsigned program)
{
    REAL(glUseProgram, unsigned);
    current = program < Programs ? program : 0;
    real(program);
}
void glDrawElements(unsigned mode, int count, unsigned type, const void* indices)
{
    REAL(glDrawElements, unsigned, int, unsigned, const void*);
    TIMED(current, real(mode, count, type, indices));
}
void glDrawArrays(unsigned mode, int first, int count)
{
    REAL(glDrawArrays, unsigned, int, int);
    TIMED(current, real(mode, first, count));
}
void glBlitFramebuffer(int a, int b, int c, int d, int e, int f, int g, int h, unsigned mask, unsigned filter)
{
    REAL(glBlitFramebuffer, int, int, int, int, int, int, int, int, unsigned, unsigned);
    TIMED(Copies, real(a, b, c, d, e, f, g, h, mask, filter));
}
void glClear(unsigned mask)
{
    REAL(glClear, unsigned);
    TIMED(Clears, real(mask));
}
void SDL_GL_SwapWindow(void* window)
{
    REAL(SDL_GL_SwapWindow, void*);
    real(window);
    const int on = On();
    if (on && !was) {
        memset(spent, 0, sizeof spent);
        memset(calls, 0, sizeof calls);
        frames = 0;
        FindThreads();
    }
    frames += on;
    if (!on && was && frames) {
        FILE* out = fopen(getenv("PAN_PASSES_OUT"), "w");
        for (int key = 0; out && key < Keys; ++key) {
            const char* name = key == Copies ? "copies between buffers" : key == Clears ? "clears" : names[key];
            if (calls[key])
                fprintf(out, "%.3f\t%.2f\t%s\n", spent[key] / 1e6 / frames, (double)calls[key] / frames,
                        name[0] ? name : "?");
        }
        if (out)
            fclose(out);
    }
    was = on;
}
EOF
    cc -O2 -shared -fPIC -o "$work/passes.so" "$work/passes.c" -ldl
fi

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
            for (name in idle) {
                list = list sep name (idle[name] > 1 ? " x" idle[name] : "")
                sep = ", "
                count += idle[name]
            }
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

preload=$work/swaps.so
((passes)) && preload+=" $work/passes.so"
PAN_SWAPS=$work/swaps PAN_PASSES_ON=$work/passes-on PAN_PASSES_OUT=$work/passes LD_PRELOAD=$preload \
    "$game" --data-dir "$work/data" --clock 2030-05-17T11:00:00 \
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
        perf record "${callgraph[@]}" -q -p "$gamepid" -o "$perfdir/$(case $name in *again) echo rest-again ;; *dragged) echo drag ;; *any\ drag) echo rest-first ;; *drag) echo still ;; *) echo rest ;; esac).data" \
            > /dev/null 2>&1 &
        recorder=$!
        sleep 0.5
    fi
    if ((threads)); then tasks "$gamepid" > "$work/tasks0"; fi
    if ((passes)); then rm -f "$work/passes" && touch "$work/passes-on"; fi
    frames0=$(swaps) ticks0=$(ticks "$gamepid") start=$(date +%s.%N)
    "$@"
    frames1=$(swaps) ticks1=$(ticks "$gamepid") end=$(date +%s.%N)
    if ((threads)); then tasks "$gamepid" > "$work/tasks1"; fi
    if ((passes)); then rm -f "$work/passes-on"; fi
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
    if ((passes)); then
        # Written at the next frame.
        for _ in $(seq 50); do [[ -s $work/passes ]] && break; sleep 0.1; done
        echo "    the driver's threads by the shader that drew, ms a frame (each draw finished alone):"
        # A shader's programs for its several sets of features go on one line.
        awk -F'\t' '{ ms[$3] += $1; calls[$3] += $2; programs[$3]++ }
            END {
                for (name in ms)
                    printf "%.3f\t%5.1f calls a frame, %d program%s\t%s\n", ms[name], calls[name], programs[name],
                        (programs[name] > 1 ? "s" : ""), name
            }
        ' "$work/passes" | sort -rn | awk -F'\t' '{ printf "    %7.3f ms a frame, %s  %s\n", $1, $2, $3 }'
    fi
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
if ((restfirst)); then measure "at rest before any drag" rest; fi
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
"$work/picture" grab "$work/rest"
if ((restonly)); then
    [[ -z $pictures ]] || { mkdir -p "$pictures" && cp "$work/rest" "$pictures/rest.raw"; }
    awk '/VmHWM/ { printf "the window: most resident %.1f MiB\n", $2 / 1024 }' "/proc/$gamepid/status"
    exit 0
fi
if ((still)); then
    measure "left at rest in place of the drag" rest
else
    # shellcheck disable=SC2086 # the place is two words
    measure "the camera dragged" drag $floor "$seconds"
    "$work/picture" grab "$work/back"
    share=$("$work/picture" apart "$work/back" "$work/far")
    awk -v share="$share" -v moved="$moved" 'BEGIN { exit !(share >= moved) }' ||
        { echo "the camera did not move: half a turn into the drag, $share of the window had changed"; exit 1; }
    echo "half a turn into the drag $share of the window had changed"
fi
sleep 2
measure "at rest again" rest
# Walking figures change a few hundredths of the window; a camera that came to rest elsewhere, most of it.
"$work/picture" grab "$work/rest-again"
echo "at rest again, $("$work/picture" apart "$work/rest" "$work/rest-again") of the window differed from at rest"
[[ -z $pictures ]] || { mkdir -p "$pictures" && cp "$work/rest" "$pictures/rest.raw" && cp "$work/rest-again" "$pictures/rest-again.raw"; }
awk '/VmHWM/ { printf "the window: most resident %.1f MiB\n", $2 / 1024 }' "/proc/$gamepid/status"
