#!/bin/bash
# Kills the game with SIGKILL at seeded random moments of play, on one data folder, and after each kill starts it
# again and checks that it starts, that the save passes sqlite's integrity check and was not repaired at the start,
# and that what the save held at the kill is all still there after the start: the coins (in the purse and those lying
# in the boutique to be collected), the gems, keys, tickets and VIP points, and each order in its slot, with the same
# product and the same time; online, every purchase that the test store charged must have been delivered. Goods on
# the racks may only go when coins came with them. How far the coins on the screen were from those in the save at the
# kill is reported too: the screen still counts towards the moves under way.
#   tools/killtest.sh QOXA FOLDER KILLS [SEED [BACKEND CONTENT]]
# Offline, the kills fall among random moves on the data of a first session. Given the back end and the content that
# it serves, they fall online inside the play scripts of the world past the shop instead, each on a fresh copy of
# the data it starts from, against a back end of its own that the next start meets again: the store's purchases, the
# season pass's and the growth fund's claims and purchases, a deal bought, the mystery boxes and the endless treasure,
# the contests' votes and entries, and the cloud backup that a signed-in player's launch makes.
# Given also WEEK, a folder of the first week's sessions as its driver kept them (QOXA_WEEK_KEEP, see
# tests/play/week/sessions.sh), they fall inside the week's own sessions instead, each played on a copy of the data and
# of the back end's folder that the session before it left, with the back end on the week's own port: the first day's
# first hour, store and events, the later days' votes, entries, deals, claims and levels, the backup at a signed-in
# launch and its restore on a second device. Runs side by side need a loopback each for that port, such as
# `unshare --net sh -c 'ip link set lo up && tools/killtest.sh ...'`.
# Each kill's line also tells what its run had done before the kill, against the data that it started from: the
# purchases that the test store charged, the contests' votes and entries, the backups, and whether a reward was claimed
# (in a season, the growth fund or a treasure's chain); the summary counts the kills after each kind.
# The preferences must keep the device id that they held at the kill. Online, nothing may be delivered twice either:
# the receipts that the save holds as delivered must be distinct and each one the test store's, for a purchase that it
# charged.
# A power loss is stood in for too, when the write-kill shim is built beside the game (or named by QOXA_KILL_SHIM):
# it notes what each killed run changed that no sync had yet made durable, and tools/powerloss.sh takes that back from
# a copy of the data folder made at the kill, dropping the files renamed into place before their content was synced.
# When that copy differs from what the kill left, the game is started on it too, against a copy of the back end as it
# was at the kill, and the same checks are made against the save at the kill; its line says "after a power loss".
# QOXA_POWER_LOSS chooses the starts: "each" starts on both copies, "off" on what the kill left only, and by default,
# "alternate", each even kill whose copies differ starts on the power loss's alone, which keeps a run's length.
# Prints one line for each kill and a summary; exits 1 when any start or check failed.
set -u
qoxa=$1 folder=$2 kills=$3 seed=${4:-1} backend=${5:-} content=${6:-} week=${7:-}
[ -z "$week" ] || week=$(cd "$week" && pwd) || exit 1
here=$(cd "$(dirname "$0")/.." && pwd)
plays=$here/tests/play
mkdir -p "$folder" && cd "$folder" || exit 1
folder=$(pwd -P)
RANDOM=$seed
shim=${QOXA_KILL_SHIM:-$(dirname "$qoxa")/lib/libqoxa-writekill.so}
# The game of a killed run, with the shim noting what a power loss would take away.
power=()
if [ -f "$shim" ]; then
    power=(env "LD_PRELOAD=$shim" "QOXA_POWER_LOG=$folder/power" "QOXA_POWER_ROOT=$folder/data"
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
fi
fresh_power() { rm -rf power && mkdir power; }

# Offline: the first session is played through once, untouched, so that every later start is that of a player on her
# way; each kill falls among the monkey's moves, which print the screen's coins as they go.
offline_prepare() {
    "$qoxa" --headless --data-dir data --seed "$seed" --script "$plays/parts/first-session.play" >first.out 2>first.err ||
        { echo "the first session failed: $(tail -1 first.err)"; exit 1; }
    {
        echo "wait OrderButton 60"
        for _ in $(seq 2000); do echo "monkey 5 ExitButton"; echo "tree"; done
    } >play.play
    echo "wait OrderButton 60" >start.play
}
offline_play() {
    before=$(records backend/backend.db data/.Qoxa/user.db)
    moment=$((RANDOM % 8000 + 500))
    fresh_power
    "${power[@]}" "$qoxa" --headless --data-dir data --seed $((seed * 1000 + kill)) --script play.play >play.out 2>play.err &
    game=$!
    sleep "$(printf '%d.%03d' $((moment / 1000)) $((moment % 1000)))"
    kill -KILL $game 2>/dev/null
    wait $game 2>/dev/null
    what=monkey
}
offline_start() {
    timeout 900 "$qoxa" --headless --strict --data-dir data --script start.play >start.out 2>start.err
}

# Online: each scene is NAME SAVE CLOCK SERVER-CLOCK SCRIPT. SAVE is a prepared save of the play scripts (their
# saves/NAME.play, then saves/NAME.sql), "new" for an empty data folder, or "signed-in" for a player whose first
# session signed in to the back end's account (backup.play). SERVER-CLOCK "same" starts the back end at the game's
# clock, as the script's own test does.
scenes="store new 2030-05-17T09:00:00 2026-01-01T09:00:00 store.play
season level-6 2030-05-17T10:00:00 2026-01-01T09:00:00 season.play
fund fund 2030-05-17T10:00:00 2026-01-01T09:00:00 fund.play
deals deals 2030-05-17T10:00:00 2026-01-01T09:00:00 deals.play
mystery mystery 2030-05-17T10:00:00 2026-01-01T09:00:00 events.play
treasure mystery 2030-05-17T10:00:00 2026-01-01T09:00:00 treasure.play
contests contests 2030-05-18T02:00:00 same contests.play
backup signed-in 2030-05-17T10:00:00 2030-05-17T09:00:00 backup/later.play"

# A scene whose script asks for the back end's in-app polls ("# online: polls", as online.sh reads it) gets them.
server= polls=
stop_server() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    server=
}
trap stop_server EXIT
# DATA CLOCK [PORT]: a back end on DATA at CLOCK, whose address is left in $address.
start_server() {
    rm -f "$1.address"
    setpriv --pdeathsig TERM "$backend" --port "${3:-0}" --data-dir "$1" --content "$content" --clock "$2" --test-clock \
        $polls >"$1.address" 2>>"$1.err" &
    server=$!
    # Two minutes stand only for a hang, or for a back end that ended.
    for _ in $(seq 2400); do [ -s "$1.address" ] && break; kill -0 $server 2>/dev/null || break; sleep 0.05; done
    [ -s "$1.address" ] || { echo "the back end did not start"; exit 1; }
    address=$(head -1 "$1.address")
}
# NAME SAVE CLOCK SERVER-CLOCK SCRIPT: the scene's data in bases/NAME, played through once untouched in run/ to learn
# how long it lasts, which bounds its kills.
online_prepare_scene() {
    local name=$1 save=$2 clock=$3 serverclock=$4 script=$5 base=bases/$1
    polls=
    rm -rf "$base" && mkdir -p "$base" && cd "$base" || exit 1
    case $save in
    new) ;;
    signed-in)
        start_server backend 2030-05-17T09:00:00
        "$qoxa" --headless --strict --data-dir data --clock 2030-05-17T09:00:00 --seed 1 --size 1280x720 \
            --script "$plays/backup.play" --backend "$address" >prepare.out 2>prepare.err ||
            { echo "$name: the signed-in session failed: $(tail -1 prepare.err)"; exit 1; }
        stop_server
        ;;
    *)
        "$qoxa" --headless --strict --data-dir data --clock 2030-05-17T09:00:00 --seed 1 --size 1280x720 \
            --script "$plays/saves/$save.play" >prepare.out 2>prepare.err &&
            (db=$PWD/data/.Qoxa/user.db && cd "$plays/saves" && sqlite3 "$db" <"$save.sql") ||
            { echo "$name: the save $save failed: $(tail -1 prepare.err)"; exit 1; }
        ;;
    esac
    cd "$folder" || exit 1
    rm -rf run && cp -R "$base" run && cd run || exit 1
    grep -q '^# online: polls' "$plays/$script" && polls=--polls
    [ "$serverclock" = same ] && serverclock=$clock
    start_server backend "$serverclock"
    local began=$SECONDS
    "$qoxa" --headless --strict --data-dir data --clock "$clock" --seed 1 --size 1280x720 --script "$plays/$script" \
        --backend "$address" >play.out 2>play.err ||
        echo "$name: $script failed untouched after $((SECONDS - began)) s, within which its kills fall: $(tail -1 play.err)"
    stop_server
    echo $((SECONDS - began + 1)) >"$folder/$base.seconds"
    cd "$folder" || exit 1
}
online_prepare() {
    count=$(wc -l <<<"$scenes")
}
# A scene drawn from the seed, made ready the first time it is drawn, played on a fresh copy of its data and killed
# within the time it lasts untouched.
online_play() {
    # Drawn here rather than inside the substitution, whose subshell draws from a generator of its own, unseeded.
    local pick=$((RANDOM % count + 1))
    read -r name save clock serverclock script <<<"$(sed -n "${pick}p" <<<"$scenes")"
    [ -s "bases/$name.seconds" ] || online_prepare_scene "$name" "$save" "$clock" "$serverclock" "$script"
    rm -rf data backend backend.address && cp -R "bases/$name/." . || exit 1
    polls=
    grep -q '^# online: polls' "$plays/$script" && polls=--polls
    before=$(records backend/backend.db data/.Qoxa/user.db)
    [ "$serverclock" = same ] && serverclock=$clock
    start_server backend "$serverclock"
    local seconds
    seconds=$(cat "bases/$name.seconds")
    moment=$((RANDOM * 32768 + RANDOM))
    moment=$((moment % (seconds * 1000 - 500) + 500))
    fresh_power
    "${power[@]}" "$qoxa" --headless --data-dir data --clock "$clock" --seed $((seed * 1000 + kill)) --size 1280x720 \
        --script "$plays/$script" --backend "$address" >play.out 2>play.err &
    game=$!
    sleep "$(printf '%d.%03d' $((moment / 1000)) $((moment % 1000)))"
    kill -KILL $game 2>/dev/null
    wait $game 2>/dev/null
    what=$name
    # The next start comes a quarter of an hour later, against the same back end.
    later=$(date -u -d "${clock/T/ } UTC + 15 minutes" +%Y-%m-%dT%H:%M:%S)
}
online_start() {
    timeout 900 "$qoxa" --headless --strict --verbose --data-dir data --clock "$later" --size 1280x720 \
        --script start.play --backend "$address" >start.out 2>start.err
    local status=$?
    stop_server
    return $status
}
# Purchases that the test store charged and the game has not finished by delivering them, once it has started again:
# goods that their own feature grants (a fund's tier, a treasure's step) are granted by it at the start too.
undelivered() {
    [ $mode != offline ] || { echo 0; return; }
    sqlite3 backend/backend.db "SELECT count(*) FROM store_purchase WHERE NOT finished" 2>/dev/null || echo 0
}

# What a run has done so far, as five numbers: the purchases that the back end charged, the votes and contest entries
# that came from a device (the back end's own players enter too) and the backups that it holds, and a sum that a claim raises (the rewards claimed in a season's record, the
# growth fund's claimed tiers, the treasures' claimed watermarks).
records() {
    local held claims
    held=$(sqlite3 "$1" "SELECT (SELECT count(*) FROM store_purchase) || ' ' || (SELECT count(*) FROM contest_vote WHERE
        coalesce(device, '') <> '') || ' ' || (SELECT count(*) FROM contest_entry WHERE coalesce(device, '') <> '') ||
        ' ' || (SELECT count(*) FROM backup_record)" 2>/dev/null)
    [ -n "$held" ] || held="0 0 0 0"
    claims=$(sqlite3 "$2" "SELECT value FROM user_config WHERE key LIKE 'Season\_%' ESCAPE '\'" 2>/dev/null |
        grep -Eo '"RewardState": ?("Claimed"|2)' | wc -l)
    claims=$((claims + $(sqlite3 "$2" "SELECT coalesce(sum((j.value & 1) + ((j.value >> 1) & 1) + ((j.value >> 2) & 1)),
        0) FROM user_data, json_each(user_data.event_growth_fund_claimed_rewards) AS j WHERE
        json_valid(user_data.event_growth_fund_claimed_rewards)" 2>/dev/null || echo 0) + $(sqlite3 "$2" "SELECT
        coalesce(sum(json_extract(value, '$.LastClaimededContentId')), 0) FROM user_config WHERE key LIKE
        'EndlessTreasure\_%' ESCAPE '\' AND json_valid(value)" 2>/dev/null || echo 0)))
    echo "$held $claims"
}
before="0 0 0 0 0"
with_purchase=0 with_vote=0 with_entry=0 with_backup=0 with_claim=0

# The week: each kill falls in one of its sessions, drawn from the seed, on a copy of what the session before it left
# (an empty data folder and a new back end for the first day, and for the second device's first launch). The driver
# noted each session's clock, data folder, untouched length and script in its folder's `session`.
week_prepare() {
    count=$(find "$week" -mindepth 2 -maxdepth 2 -name session | wc -l)
    [ "$count" -gt 0 ] || { echo "$week holds no session that the week's driver kept"; exit 1; }
    port=$(head -1 "$week/1/address" | sed 's/.*://')
}
week_play() {
    local session data_dir seconds script earlier
    session=$((RANDOM % count + 1))
    read -r clock data_dir seconds script <"$week/$session/session"
    serverclock=$clock
    rm -rf data backend backend.address && mkdir data || exit 1
    if [ "$session" -gt 1 ]; then
        earlier=$week/$((session - 1))
        cp -R "$earlier/backend" backend || exit 1
        [ ! -d "$earlier/$data_dir" ] || cp -R "$earlier/$data_dir/." data || exit 1
    fi
    before=$(records backend/backend.db data/.Qoxa/user.db)
    start_server backend "$clock" "$port"
    moment=$((RANDOM * 32768 + RANDOM))
    moment=$((moment % (seconds * 1000 - 500) + 500))
    fresh_power
    "${power[@]}" "$qoxa" --headless --data-dir data --clock "$clock" --seed $((seed * 1000 + kill)) --size 1280x720 \
        --script "$script" --backend "$address" >play.out 2>play.err &
    game=$!
    sleep "$(printf '%d.%03d' $((moment / 1000)) $((moment % 1000)))"
    kill -KILL $game 2>/dev/null
    wait $game 2>/dev/null
    what="session $session, $(basename "$script")"
    later=$(date -u -d "${clock/T/ } UTC + 15 minutes" +%Y-%m-%dT%H:%M:%S)
}
week_start() {
    online_start
}

if [ -n "$week" ]; then
    mode=week
    # A kill on the second device after its sign-in and before the restore leaves a save below the account's backup,
    # so its next start offers that backup first: the player keeps what is on the device.
    printf 'wait GemButton 60 else if "Restore Game Progress?" tap CloseButton\nwait GemButton 60\nrun 8\n' >start.play
elif [ -n "$backend" ]; then
    mode=online
    # What comes first at a start online (a deal, a contest's announcement, new mystery boxes) may cover the main
    # screen's buttons, but not the wallet.
    printf 'wait GemButton 60\nrun 8\n' >start.play
else
    mode=offline
fi
${mode}_prepare

shown() { grep -E "/$1 " "$2" | tail -1 | sed -E 's/.*"([0-9,]+)"$/\1/; s/,//g'; }

failures=0 lost=0 lag=0 early=0 hot=0 unsaved=0
# One line of numbers: coins in the purse, coins lying in the boutique (on its registers, waiting for a register, and
# those that sales while away left for the player to collect), gems, goods on the racks, keys, tickets and VIP
# points; then one word for each order: slot, product and the time at which it is ready.
saved() {
    sqlite3 "$1" "SELECT (SELECT user_coin FROM user_data) || ' ' || ((SELECT coalesce(sum(offline_coin_gain), 0) FROM
        user_furniture) + (SELECT coalesce(sum(CAST(value AS INTEGER)), 0) FROM user_config WHERE key =
        'RegisterCoinsWaiting') + (SELECT coalesce(sum(json_each.value), 0) FROM user_config, json_each(user_config.value)
        WHERE user_config.key = 'OfflineSellBoutiqueCoins' AND json_valid(user_config.value))) || ' ' || (SELECT user_gem FROM user_data) || ' ' || (SELECT coalesce(sum(quantity), 0) FROM
        user_furniture WHERE product_id > 0) || ' ' || (SELECT user_key || ' ' || user_ticket || ' ' || user_vip_pt FROM
        user_data) || ' ' || coalesce((SELECT group_concat(slot_id || ':' || product_id ||
        ':' || receive_time, ' ') FROM (SELECT * FROM user_slot WHERE product_id > 0 ORDER BY slot_id)), '')" 2>&1
}
number() { [[ $1 =~ ^-?[0-9]+$ ]]; }
# What a failed kill leaves is kept beside the run, in kept-KILL.
keep() {
    rm -rf "kept-$kill" && mkdir "kept-$kill" && cp -R data killed play.* start.* "kept-$kill" 2>/dev/null
}
# Receipts that the save holds as delivered more than once, or that the test store never charged: a purchase
# delivered twice, or goods that nobody paid for.
twice() {
    [ $mode != offline ] || { echo 0; return; }
    sqlite3 data/.Qoxa/user.db "ATTACH 'backend/backend.db' AS store; SELECT count(*) - count(DISTINCT receipts.value) +
        (SELECT count(*) FROM user_config, json_each(user_config.value) AS charged WHERE user_config.key =
        'delivered_purchase_receipts' AND json_valid(user_config.value) AND charged.value NOT IN (SELECT receipt FROM
        store.store_purchase)) FROM user_config, json_each(user_config.value) AS receipts WHERE user_config.key =
        'delivered_purchase_receipts' AND json_valid(user_config.value)" 2>/dev/null || echo 0
}
device() {
    sed -nE 's/.*"device_id": *"([^"]*)".*/\1/p' "$1/settings.json" 2>/dev/null
}
# Checks what the start left in data/ against the save at the kill, and prints the kill's line, which begins with
# the words given.
check() {
    integrity=$(sqlite3 data/.Qoxa/user.db 'PRAGMA integrity_check' 2>&1)
    read -r after_coins after_lying after_gems after_stock after_keys after_tickets after_vip after_orders \
        <<<"$(saved data/.Qoxa/user.db)"
    line="$1 (its run had done: $done_before): integrity $integrity; coins shown ${shown_coins:-?}, saved $coins + $lying,"
    line="$line after $after_coins + $after_lying; gems $gems -> $after_gems; goods $stock -> $after_stock;"
    line="$line keys $keys -> $after_keys; tickets $tickets -> $after_tickets; VIP points $vip -> $after_vip;"
    line="$line orders [$orders] -> [$after_orders]"
    undelivered >unpaid
    unpaid=$(cat unpaid)
    [ "$unpaid" != 0 ] && line="$line; charged and not delivered: $unpaid"
    doubled=$(twice)
    [ "$doubled" != 0 ] && line="$line; receipts delivered twice or never charged: $doubled"
    device_after=$(device data)
    [ "$device_after" != "$device_at_kill" ] && line="$line; device id \"$device_at_kill\" -> \"$device_after\""
    if [ "$integrity" != ok ] || [ "$(ls data/.Qoxa | grep -c '^user_crash')" != "$crashes" ]; then
        failures=$((failures + 1))
        line="$line: UNSOUND"
    elif ! { number "$coins" && number "$lying" && number "$gems" && number "$stock" && number "$keys" &&
        number "$tickets" && number "$vip" && number "$after_coins" && number "$after_lying" &&
        number "$after_gems" && number "$after_stock" && number "$after_keys" && number "$after_tickets" &&
        number "$after_vip"; }; then
        failures=$((failures + 1))
        line="$line: UNREADABLE"
    elif [ "$doubled" != 0 ]; then
        failures=$((failures + 1))
        line="$line: DELIVERED TWICE"
    elif [ -n "$device_at_kill" ] && [ "$device_after" != "$device_at_kill" ]; then
        failures=$((failures + 1))
        line="$line: DEVICE ID LOST"
    elif [ $((after_coins + after_lying)) -lt $((coins + lying)) ] || [ "$after_gems" -lt "$gems" ] ||
        [ "$after_keys" -lt "$keys" ] || [ "$after_tickets" -lt "$tickets" ] || [ "$after_vip" -lt "$vip" ] ||
        [ "$after_orders" != "$orders" ] || [ "$unpaid" != 0 ] ||
        { [ "$after_stock" -lt "$stock" ] && [ $((after_coins + after_lying)) -eq $((coins + lying)) ]; }; then
        lost=$((lost + 1))
        line="$line: WENT BACK"
    fi
    echo "$line"
    case $line in *": UNSOUND" | *": UNREADABLE" | *": DELIVERED TWICE" | *": DEVICE ID LOST" | *": WENT BACK") keep ;; esac
}
powered=0 power_changed=0
for kill in $(seq "$kills"); do
    ${mode}_play
    shown_coins=$(shown CoinLabel play.out)
    # Offline the monkey prints the coins once the main screen is up: a kill before that fell during the start.
    [ $mode = offline ] && [ -z "$shown_coins" ] && early=$((early + 1))
    # What the save held at the kill: sqlite rolls a copy back to its last commit, or reads its log up to it.
    rm -rf killed && cp -r data/.Qoxa killed
    device_at_kill=$(device data)
    # What a power loss at the kill could have left, with the back end as it was then.
    changed=0
    rm -rf lost
    if [ ${#power[@]} -gt 0 ] && [ "${QOXA_POWER_LOSS:-alternate}" != off ] && [ -s power/log ]; then
        mkdir lost && cp -R data lost/data
        changed=$("$here/tools/powerloss.sh" power "$folder/data" "$folder/lost/data")
        if [ "$changed" -gt 0 ] && [ $mode != offline ]; then
            stop_server
            cp -R backend lost/backend
            start_server backend "$serverclock" ${port:+"$port"}
        fi
    fi
    # A journal with something in it, or a log that ends in frames of no commit: the kill fell while a change was
    # being written.
    "$here/tools/underway.sh" killed/user.db && hot=$((hot + 1))
    # A new player's first launch may be killed before her save holds her row: then nothing was there to lose.
    if [ "$(sqlite3 killed/user.db 'SELECT count(*) FROM user_data' 2>/dev/null)" = 1 ]; then
        read -r coins lying gems stock keys tickets vip orders <<<"$(saved killed/user.db)"
    else
        coins=0 lying=0 gems=0 stock=0 keys=0 tickets=0 vip=0 orders= unsaved=$((unsaved + 1))
    fi
    crashes=$(ls data/.Qoxa | grep -c '^user_crash')
    read -r b_bought b_votes b_entries b_backups b_claims <<<"$before"
    read -r k_bought k_votes k_entries k_backups k_claims <<<"$(records backend/backend.db killed/user.db)"
    done_before="purchases +$((k_bought - b_bought)), votes +$((k_votes - b_votes)), entries +$((k_entries - b_entries)),"
    done_before="$done_before backups +$((k_backups - b_backups)), claims $([ "$k_claims" -gt "$b_claims" ] && echo yes || echo no)"
    [ "$k_bought" -gt "$b_bought" ] && with_purchase=$((with_purchase + 1))
    [ "$k_votes" -gt "$b_votes" ] && with_vote=$((with_vote + 1))
    [ "$k_entries" -gt "$b_entries" ] && with_entry=$((with_entry + 1))
    [ "$k_backups" -gt "$b_backups" ] && with_backup=$((with_backup + 1))
    [ "$k_claims" -gt "$b_claims" ] && with_claim=$((with_claim + 1))

    if [ -n "$shown_coins" ] && [ "$shown_coins" != "$coins" ]; then
        apart=$((shown_coins > coins ? shown_coins - coins : coins - shown_coins))
        [ "$apart" -gt "$lag" ] && lag=$apart
    fi
    # Which copies the game starts on: what the kill left, what the power loss left, or both.
    starts=killed
    if [ "$changed" -gt 0 ]; then
        case ${QOXA_POWER_LOSS:-alternate} in
        each) starts="killed lost" ;;
        alternate) [ $((kill % 2)) -eq 1 ] || starts=lost ;;
        esac
    fi
    for copy in $starts; do
        label="kill $kill in $what at ${moment} ms"
        if [ "$copy" = lost ]; then
            label="$label, after a power loss that took back $changed files"
            powered=$((powered + 1))
            power_changed=$((power_changed + changed))
            rm -rf data && mv lost/data data || exit 1
            if [ $mode != offline ]; then
                stop_server
                rm -rf backend && mv lost/backend backend || exit 1
                start_server backend "$serverclock" ${port:+"$port"}
            fi
            crashes=$(ls data/.Qoxa | grep -c '^user_crash')
        fi
        if ! ${mode}_start; then
            echo "$label: the game did not start again: $(tail -1 start.err)"
            failures=$((failures + 1))
            keep
        else
            check "$label"
        fi
    done
done
echo "kills $kills, failed starts or unsound saves $failures, kills after which coins, gems or orders went back $lost;" \
    "$early fell during the start, $unsaved before a new player's first save and $hot while the save was being written;" \
    "the screen and the save were at most $lag coins apart at a kill;" \
    "kills after a purchase in their run $with_purchase, a vote $with_vote, a contest entry $with_entry," \
    "a backup $with_backup, a claim $with_claim;" \
    "$powered kills were started again after a power loss too, which took back $power_changed files"
[ "$failures" -eq 0 ] && [ "$lost" -eq 0 ]
