#!/bin/bash
# Kills the game inside its writes to the save and the preferences, and checks what each kill leaves. A session that
# designs, orders, rushes, stocks, sells while away and buys a slot (tests/play/parts/shopkeeping.play) is played
# once through on the data of a first session, with every commit of either database copied aside: the states that
# an uninterrupted run passes through. Then, for each kill, the same session is played on the same data and killed
# inside a write drawn from the seed (after half of its bytes or before any), and
#   - what the save holds after the kill (SQLite rolls a copy back to its last commit, from its journal, or reads its
#     log up to the last commit in it) must be one of those states:
#     the coins, gems, experience, level, each slot's order and time, each rack's stock and coins, the designed
#     products and the coins that wait for the player;
#   - the game must start again on it, with the save whole and not repaired, and with the device id that the
#     preferences held before the session;
#   - the receipts that the save holds as delivered must be distinct: nothing is delivered twice.
# A power loss inside the same write is stood in for too: the shim notes what the run changed that no sync had made
# durable yet, and tools/powerloss.sh takes that back from a copy of the data made at the kill, dropping the files
# renamed into place before their content was synced. When that copy differs from what the kill left, the same checks
# are made on it; its line says "after a power loss". QOXA_POWER_LOSS chooses the copies: "each" checks both, "off"
# what the kill left only, and by default, "alternate", each even kill whose copies differ is checked on the power
# loss's alone, which keeps a run's length.
#   tools/writekill.sh QOXA SHIM FOLDER KILLS [SEED]
# SHIM is the built libqoxa-writekill.so. Prints one line for each kill and a summary; exits 1 when any check failed.
set -u
qoxa=$1 shim=$2 folder=$3 kills=$4 seed=${5:-1}
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$folder" && cd "$folder" || exit 1
folder=$(pwd -P)
RANDOM=$seed
# The shim comes after the sanitizer's runtime, which is linked into the program.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
play=(--headless --size 1280x720 --seed 1)

rm -rf base record kill killed kill-* states write.log
"$qoxa" "${play[@]}" --strict --data-dir base --clock 2030-05-17T09:00:00 \
    --script "$here/tests/play/parts/first-session.play" >first.out 2>first.err ||
    { echo "the first session failed: $(tail -1 first.err)"; exit 1; }

# One line for each thing that a kill may not lose or invent.
state() {
    sqlite3 "$1" "SELECT 'purse ' || user_coin || ' ' || user_gem || ' ' || user_xp || ' ' || user_level FROM user_data;
        SELECT 'slot ' || slot_id || ' ' || product_id || ' ' || receive_time || ' ' || requires_purchasing
            FROM user_slot ORDER BY slot_id;
        SELECT 'rack ' || user_furniture_id || ' ' || product_id || ' ' || quantity || ' ' || offline_coin_gain
            FROM user_furniture WHERE product_id > 0 OR offline_coin_gain > 0 ORDER BY user_furniture_id;
        SELECT 'designed ' || group_concat(product_id, ' ') FROM (SELECT product_id FROM user_product ORDER BY 1);
        SELECT 'waiting ' || key || ' ' || value FROM user_config
            WHERE key IN ('OfflineSecondsToSell', 'OfflineSellBoutiqueCoins', 'RegisterCoinsWaiting') ORDER BY key;" \
        2>&1 | tr '\n' ';'
}
session() {
    "$qoxa" "${play[@]}" --data-dir "$1" --clock 2030-05-17T10:00:00 --script "$here/tests/play/parts/shopkeeping.play"
}
device() {
    sed -nE 's/.*"device_id": *"([^"]*)".*/\1/p' "$1/settings.json" 2>/dev/null
}
# Receipts that the save holds as delivered more than once.
twice() {
    sqlite3 "$1" "SELECT count(*) - count(DISTINCT receipts.value) FROM user_config, json_each(user_config.value) AS
        receipts WHERE user_config.key = 'delivered_purchase_receipts' AND json_valid(user_config.value)" 2>&1
}

echo "wait OrderButton 60" >start.play
cp -r base record
LD_PRELOAD=$shim QOXA_WRITE_LOG=$PWD/write.log QOXA_WRITE_STATES=$PWD/states session record >record.out 2>record.err ||
    { echo "the session failed: $(tail -1 record.err)"; exit 1; }
writes=$(grep -c '^[0-9]' write.log)
{
    state base/.Qoxa/user.db
    echo
    for commit in states/*/; do
        [ -e "$commit/user.db" ] && state "$commit/user.db" && echo
    done
} | sort -u >states.txt
echo "the session makes $writes writes and passes through $(wc -l <states.txt) states"
id=$(device base)

# Starts the game again on DATA (in the kill's folder) and prints what went wrong, if anything.
start_again() {
    local data=$1
    if ! timeout 900 "$qoxa" "${play[@]}" --strict --data-dir "$data" --clock 2030-05-17T11:00:00 --script ../start.play \
        >/dev/null 2>start.err; then
        echo "THE GAME DID NOT START AGAIN: $(tail -1 start.err)"
    elif [ "$(sqlite3 "$data/.Qoxa/user.db" 'PRAGMA integrity_check' 2>&1)" != ok ] ||
        ls "$data/.Qoxa" | grep -q '^user_crash'; then
        echo "THE SAVE WAS DAMAGED OR REPAIRED"
    elif [ "$(device "$data")" != "$id" ]; then
        echo "THE DEVICE ID WAS LOST: \"$id\" became \"$(device "$data")\""
    elif [ "$(twice "$data/.Qoxa/user.db")" != 0 ]; then
        echo "A PURCHASE WAS DELIVERED TWICE"
    fi
}

# One kill in a folder of its own: its line, and "failed", "hot" and "powered" beside it where they hold.
one_kill() {
    local kill=$1 write=$2 status target after line fault changed=0 copy starts label
    rm -rf "kill-$kill" && mkdir "kill-$kill" "kill-$kill/power" && cp -r base "kill-$kill/kill" && cd "kill-$kill" ||
        return
    LD_PRELOAD=$shim QOXA_WRITE_KILL=$write QOXA_POWER_LOG=$PWD/power QOXA_POWER_ROOT=$PWD/kill session kill \
        >kill.out 2>kill.err
    status=$?
    target=$(sed -n "/^$write /{s/^$write \([^ ]*\) .*/\1/p;q}" ../write.log)
    cp -r kill/.Qoxa killed
    if [ "${QOXA_POWER_LOSS:-alternate}" != off ]; then
        cp -r kill lost
        changed=$("$here/tools/powerloss.sh" power "$PWD/kill" "$PWD/lost")
    fi
    # A journal with something in it, or a log that ends in frames of no commit: a commit of the save was under way.
    "$here/tools/underway.sh" killed/user.db && touch hot
    # Which copies are checked: what the kill left, what the power loss left, or both.
    starts=kill
    if [ "$changed" -gt 0 ]; then
        case ${QOXA_POWER_LOSS:-alternate} in
        each) starts="kill lost" ;;
        alternate) [ $((kill % 2)) -eq 1 ] || starts=lost ;;
        esac
    fi
    line="kill $kill in write $write of ${target##*/}"
    if [ "$status" != 137 ]; then
        echo "$line: NOT KILLED (status $status)" >line
        touch failed
        return
    fi
    for copy in $starts; do
        label=$line
        if [ "$copy" = lost ]; then
            touch powered
            label="$label, after a power loss that took back $changed files"
        fi
        # SQLite rolls a copy back to its last commit.
        rm -rf state && cp -r "$copy/.Qoxa" state
        after=$(state state/user.db)
        if ! grep -qxF "$after" ../states.txt; then
            label="$label: A STATE THAT NO RUN PASSES THROUGH: $after"
        elif fault=$(start_again "$copy") && [ -n "$fault" ]; then
            label="$label: $fault"
        else
            echo "$label: ${after%%;*}" >>line
            continue
        fi
        echo "$label" >>line
        touch failed
    done
    # What a sound kill left takes room that many kills together would fill the disk with.
    [ -e failed ] || rm -rf kill killed lost state power
}

# The kills are independent, so several play at once (QOXA_KILL_JOBS, 4 by default); their writes are drawn first, in
# order, so that a seed names the same kills however many play together.
jobs=${QOXA_KILL_JOBS:-4}
rm -rf kill-*
for kill in $(seq "$kills"); do
    write=$(((RANDOM * 32768 + RANDOM) % writes + 1))
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    one_kill "$kill" "$write" &
done
wait
failures=0 hot=0 powered=0
for kill in $(seq "$kills"); do
    cat "kill-$kill/line" 2>/dev/null || echo "kill $kill: NO RESULT"
    [ -e "kill-$kill/line" ] && [ ! -e "kill-$kill/failed" ] || failures=$((failures + 1))
    [ -e "kill-$kill/hot" ] && hot=$((hot + 1))
    [ -e "kill-$kill/powered" ] && powered=$((powered + 1))
done
echo "kills $kills on seed $seed, $hot of them with a transaction under way, $powered also after a power loss;" \
    "failed $failures"
[ "$failures" -eq 0 ]
