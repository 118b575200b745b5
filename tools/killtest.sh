#!/bin/bash
# Kills the game with SIGKILL at seeded random moments of play, on one data folder, and after each kill starts it
# again and checks that it starts, that the save passes sqlite's integrity check, and that the coins, gems and orders
# that the save held at the kill are all still there after the start. How far the coins on the screen were from those
# in the save at the kill is reported too: the screen still counts towards the moves under way.
#   tools/killtest.sh QOXA FOLDER KILLS [SEED]
# Prints one line for each kill and a summary; exits 1 when any start or check failed.
set -u
qoxa=$1 folder=$2 kills=$3 seed=${4:-1}
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$folder" && cd "$folder" || exit 1
RANDOM=$seed

# The first session is played through once, untouched, so that every later start is that of a player on her way.
"$qoxa" --headless --data-dir data --seed "$seed" --script "$here/tests/play/parts/first-session.play" >first.out 2>first.err ||
    { echo "the first session failed: $(tail -1 first.err)"; exit 1; }

{
    echo "wait OrderButton 60"
    for _ in $(seq 2000); do echo "monkey 5 ExitButton"; echo "tree"; done
} >play.play
echo "wait OrderButton 60" >start.play

shown() { grep -E "/$1 " "$2" | tail -1 | sed -E 's/.*"([0-9,]+)"$/\1/; s/,//g'; }

orders_query='SELECT count(*) FROM user_slot WHERE product_id IS NOT NULL'
failures=0 lost=0 lag=0
saved() { sqlite3 "$1" "SELECT user_coin || ' ' || user_gem FROM user_data; $orders_query" 2>&1 | tr '\n' ' ' | sed 's/ $//'; }
for kill in $(seq "$kills"); do
    moment=$((RANDOM % 8000 + 500))
    "$qoxa" --headless --data-dir data --seed $((seed * 1000 + kill)) --script play.play >play.out 2>play.err &
    game=$!
    sleep "$(printf '%d.%03d' $((moment / 1000)) $((moment % 1000)))"
    kill -KILL $game 2>/dev/null
    wait $game 2>/dev/null
    shown_coins=$(shown CoinLabel play.out)
    # What the save held at the kill: sqlite rolls a copy back to its last commit.
    rm -rf killed && cp -r data/.Qoxa killed
    read -r coins gems orders <<<"$(saved killed/user.db)"

    if ! timeout 120 "$qoxa" --headless --strict --data-dir data --script start.play >start.out 2>start.err; then
        echo "kill $kill at ${moment} ms: the game did not start again: $(tail -1 start.err)"
        failures=$((failures + 1))
        continue
    fi
    integrity=$(sqlite3 data/.Qoxa/user.db 'PRAGMA integrity_check' 2>&1)
    read -r after_coins after_gems after_orders <<<"$(saved data/.Qoxa/user.db)"
    line="kill $kill at ${moment} ms: integrity $integrity; coins shown ${shown_coins:-?}, saved $coins, after $after_coins;"
    line="$line gems $gems -> $after_gems; orders $orders -> $after_orders"
    if [ "$integrity" != ok ]; then
        failures=$((failures + 1))
        line="$line: UNSOUND"
    fi
    if [ "$after_coins" -lt "$coins" ] || [ "$after_gems" -lt "$gems" ] || [ "$after_orders" != "$orders" ]; then
        lost=$((lost + 1))
        line="$line: WENT BACK"
    fi
    if [ -n "$shown_coins" ] && [ "$shown_coins" != "$coins" ]; then
        apart=$((shown_coins > coins ? shown_coins - coins : coins - shown_coins))
        [ "$apart" -gt "$lag" ] && lag=$apart
    fi
    echo "$line"
done
echo "kills $kills, failed starts or unsound saves $failures, kills after which coins, gems or orders went back $lost;" \
    "the screen and the save were at most $lag coins apart at a kill"
[ "$failures" -eq 0 ] && [ "$lost" -eq 0 ]
