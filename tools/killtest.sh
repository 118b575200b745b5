#!/bin/bash
# Kills the game with SIGKILL at seeded random moments of play, on one data folder, and after each kill starts it
# again and checks that it starts, that the save passes sqlite's integrity check and was not repaired at the start,
# and that what the save held at the kill is all still there after the start: the coins (in the purse and those lying
# in the boutique to be collected), the gems, and each order in its slot, with the same product and the same time.
# Goods on the racks may only go when coins came with them. How far the coins on the screen were from those in the
# save at the kill is reported too: the screen still counts towards the moves under way.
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

failures=0 lost=0 lag=0 early=0 hot=0
# One line of numbers: coins in the purse, coins lying in the boutique, gems, goods on the racks; then one word for
# each order: slot, product and the time at which it is ready.
saved() {
    sqlite3 "$1" "SELECT (SELECT user_coin FROM user_data) || ' ' || (SELECT coalesce(sum(offline_coin_gain), 0) FROM
        user_furniture) || ' ' || (SELECT user_gem FROM user_data) || ' ' || (SELECT coalesce(sum(quantity), 0) FROM
        user_furniture WHERE product_id > 0) || ' ' || coalesce((SELECT group_concat(slot_id || ':' || product_id ||
        ':' || receive_time, ' ') FROM (SELECT * FROM user_slot WHERE product_id > 0 ORDER BY slot_id)), '')" 2>&1
}
number() { [[ $1 =~ ^-?[0-9]+$ ]]; }
for kill in $(seq "$kills"); do
    moment=$((RANDOM % 8000 + 500))
    "$qoxa" --headless --data-dir data --seed $((seed * 1000 + kill)) --script play.play >play.out 2>play.err &
    game=$!
    sleep "$(printf '%d.%03d' $((moment / 1000)) $((moment % 1000)))"
    kill -KILL $game 2>/dev/null
    wait $game 2>/dev/null
    shown_coins=$(shown CoinLabel play.out)
    # The monkey prints the coins once the main screen is up: a kill before that fell during the start.
    [ -z "$shown_coins" ] && early=$((early + 1))
    # What the save held at the kill: sqlite rolls a copy back to its last commit.
    rm -rf killed && cp -r data/.Qoxa killed
    # A journal with something in it: the kill fell while a change was being written.
    [ -s killed/user.db-journal ] && hot=$((hot + 1))
    read -r coins lying gems stock orders <<<"$(saved killed/user.db)"
    crashes=$(ls data/.Qoxa | grep -c '^user_crash')

    if ! timeout 120 "$qoxa" --headless --strict --data-dir data --script start.play >start.out 2>start.err; then
        echo "kill $kill at ${moment} ms: the game did not start again: $(tail -1 start.err)"
        failures=$((failures + 1))
        continue
    fi
    integrity=$(sqlite3 data/.Qoxa/user.db 'PRAGMA integrity_check' 2>&1)
    read -r after_coins after_lying after_gems after_stock after_orders <<<"$(saved data/.Qoxa/user.db)"
    line="kill $kill at ${moment} ms: integrity $integrity; coins shown ${shown_coins:-?}, saved $coins + $lying,"
    line="$line after $after_coins + $after_lying; gems $gems -> $after_gems; goods $stock -> $after_stock;"
    line="$line orders [$orders] -> [$after_orders]"
    if [ "$integrity" != ok ] || [ "$(ls data/.Qoxa | grep -c '^user_crash')" != "$crashes" ]; then
        failures=$((failures + 1))
        line="$line: UNSOUND"
    elif ! { number "$coins" && number "$lying" && number "$gems" && number "$stock" && number "$after_coins" &&
        number "$after_lying" && number "$after_gems" && number "$after_stock"; }; then
        failures=$((failures + 1))
        line="$line: UNREADABLE"
    elif [ $((after_coins + after_lying)) -lt $((coins + lying)) ] || [ "$after_gems" -lt "$gems" ] ||
        [ "$after_orders" != "$orders" ] ||
        { [ "$after_stock" -lt "$stock" ] && [ $((after_coins + after_lying)) -eq $((coins + lying)) ]; }; then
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
    "$early fell during the start and $hot while the save was being written; the screen and the save were at most $lag coins apart at a kill"
[ "$failures" -eq 0 ] && [ "$lost" -eq 0 ]
