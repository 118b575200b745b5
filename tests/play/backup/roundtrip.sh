#!/bin/sh
# The cloud backup's round trip, by taps in the real game against a back end of its own: the first game signs in and,
# at its next launch, backs up; a second game on an empty data folder signs in to the same account and restores the
# backup, after which its save must hold what the first one backed up, row by row.
# Usage: roundtrip.sh QOXA BACKEND CONTENT SCRIPT FOLDER [OPTIONS...]
qoxa=$1 backend=$2 content=$3 script=$4 folder=$5
shift 5
here=$(dirname "$script")/backup
rm -rf "$folder" && mkdir -p "$folder" && cd "$folder" || exit 1

setpriv --pdeathsig TERM "$backend" --port 0 --data-dir server --content "$content" --clock 2030-05-17T09:00:00 >address 2>server.err &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null' EXIT
# Two minutes stand only for a hang: under the sanitizers on a busy machine the back end can take many seconds to
# start; one that has ended is not waited for.
for _ in $(seq 2400); do [ -s address ] && break; kill -0 $server 2>/dev/null || break; sleep 0.05; done
[ -s address ] || { echo "the back end did not start"; exit 1; }
url=$(head -1 address)

# DATA CLOCK SCRIPT [OPTIONS...]: one game, whose screenshots land in the folder.
play_in() {
    data=$1 clock=$2 file=$3
    shift 3
    echo "== $(basename "$file") on $data"
    "$qoxa" --headless --strict --data-dir "$data" --clock "$clock" --seed 1 --script "$file" --backend "$url" "$@" \
        >>"$data.out" 2>>"$data.err" || { tail -n 5 "$data.err"; exit 1; }
}

play_in first 2030-05-17T09:00:00 "$script" "$@"
# Signing in backs the game up at once, and the settings' backup time is that of a backup that the server holds.
signed=$(sqlite3 first/.Qoxa/user.db "SELECT user_level FROM user_data")
[ "$(sqlite3 server/backend.db "SELECT user_level FROM backup_record WHERE facebook_id <> ''")" = "$signed" ] ||
    { echo "signing in made no backup of level $signed"; exit 1; }
# The next launch archives the save before it opens it, so the backup holds the save as this session left it.
sqlite3 first/.Qoxa/user.db ".backup backed-up.db" || exit 1
play_in first 2030-05-17T10:00:00 "$here/later.play" "$@"
[ -n "$(sqlite3 server/backend.db 'SELECT path FROM backup_record')" ] || { echo "no backup was recorded"; exit 1; }
play_in second 2030-05-17T11:00:00 "$here/second.play" "$@"

# What the player owns and has made of the boutique, table by table, against the save that was backed up.
tables="user_data user_character user_character_worn_item user_unlock_item user_product user_furniture
user_furniture_inventory user_boutique user_boutique_slot user_slot user_quest user_task user_outfit_slot"
# SAVE DATA: whether the save of DATA holds the same rows as SAVE.
same_rows() {
    status=0
    for table in $tables; do
        if ! sqlite3 "$1" "SELECT * FROM $table ORDER BY 1" >first.rows ||
            ! sqlite3 "$2/.Qoxa/user.db" "SELECT * FROM $table ORDER BY 1" >second.rows; then
            status=1
        elif ! cmp -s first.rows second.rows; then
            echo "$table differs on $2:" && diff first.rows second.rows | head -20
            status=1
        fi
    done
    return $status
}
# A restore leaves each device its own id: the save that it restored names the second device, not the first one.
# SAVE DATA: a copy of SAVE, as expected.db, that names the device of DATA, as its restore makes it.
as_device() {
    cp "$1" expected.db && sqlite3 expected.db "UPDATE user_data SET device_id = '$(cat "$2/device-id")'"
}
[ "$(cat first/device-id)" != "$(cat second/device-id)" ] &&
    [ "$(sqlite3 second/.Qoxa/user.db "SELECT device_id FROM user_data")" = "$(cat second/device-id)" ] ||
    { echo "the restored save names another device than the one it is on"; exit 1; }
echo "the restored save names its own device"
as_device backed-up.db second && same_rows expected.db second || exit 1
coins="SELECT user_coin FROM user_data"
[ "$(sqlite3 backed-up.db "$coins")" = "$(sqlite3 second/.Qoxa/user.db "$coins")" ] ||
    { echo "the restore brought back other coins"; exit 1; }
echo "the restored save holds the same rows and its $(sqlite3 backed-up.db "$coins") coins"

# The restored game opens on the first game's boutique.
play_in second 2030-05-17T11:30:00 "$here/restored.play" "$@"

# A restore killed between the renames that put the backup's files in place, after the preferences' database and
# before the save: the next start puts the rest in place and opens on the backup whole, with no draft left, never on
# the backup's preferences beside the device's own save. It then holds what the restore that was not killed holds
# after the same play.
shim=$(dirname "$qoxa")/lib/libqoxa-writekill.so
if [ -f "$shim" ]; then
    LD_PRELOAD=$shim QOXA_RENAME_KILL=1 ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 \
        "$qoxa" --headless --strict --data-dir cut --clock 2030-05-17T11:00:00 --seed 1 --script "$here/second.play" \
        --backend "$url" "$@" >cut.out 2>cut.err
    [ $? -eq 137 ] || { echo "the restore was not killed between its renames"; tail -n 5 cut.err; exit 1; }
    play_in cut 2030-05-17T11:30:00 "$here/restored.play" "$@"
    as_device second/.Qoxa/user.db cut && same_rows expected.db cut || exit 1
    [ -z "$(ls cut/.Qoxa | grep -e '[.]restored$' -e '^restore[.]journal$')" ] ||
        { echo "the restore killed between its renames left its drafts"; exit 1; }
    echo "a restore killed between its renames is finished by the next start"
fi

# A backup of a higher level from another device of the account: the first game's next start offers it, and declining
# it keeps the level that the device has.
level=$(sqlite3 first/.Qoxa/user.db "SELECT user_level FROM user_data")
sqlite3 server/backend.db "INSERT INTO backup_record (device, facebook_id, user_level, path, upload_time, stamp)
    SELECT 'another-device', (SELECT facebook_id FROM backup_record WHERE facebook_id <> '' LIMIT 1), '9', path,
    '2030-05-17 11:45:00', MAX(CAST(stamp AS INTEGER)) + 1 FROM backup_record" || exit 1
play_in first 2030-05-17T12:00:00 "$here/offered.play" "$@"
[ "$(sqlite3 first/.Qoxa/user.db "SELECT user_level FROM user_data")" = "$level" ] ||
    { echo "declining the backup changed the level"; exit 1; }

# A backup of a higher level still, whose save has a damaged page, with garbage in place of the server's cache beside
# it: the start's offer is taken, then the settings' one, each refuses it in words, and the device keeps its save and
# its own cache.
cp backed-up.db damaged.db || exit 1
page=$(sqlite3 damaged.db "SELECT rootpage FROM sqlite_master WHERE name = 'user_data'")
size=$(sqlite3 damaged.db "PRAGMA page_size")
printf '\377\377\377\377\377\377\377\377\377\377\377\377' |
    dd of=damaged.db bs=1 seek=$(((page - 1) * size)) conv=notrunc 2>/dev/null || exit 1
rm -rf damaged && mkdir damaged && cp damaged.db damaged/user.db && printf garbage >damaged/orb_ly.db || exit 1
(cd damaged && rm -f ../damaged.zip && sqlite3 ../damaged.zip -Ac user.db orb_ly.db) || exit 1
cache=$(cksum <first/.Qoxa/orb_ly.db 2>/dev/null)
sqlite3 server/backend.db "INSERT INTO backup_archive (path, device, size, data, uploaded)
    VALUES ('0bad0bad.zip', 'another-device', '$(wc -c <damaged.zip)', '$(base64 -w0 damaged.zip)', '');
    INSERT INTO backup_record (device, facebook_id, user_level, path, upload_time, stamp)
    SELECT 'another-device', facebook_id, '12', '0bad0bad.zip', '2030-05-17 12:15:00',
    (SELECT MAX(CAST(stamp AS INTEGER)) + 1 FROM backup_record) FROM backup_record WHERE facebook_id <> '' LIMIT 1" ||
    exit 1
# That start archives the save as the last session left it, and uploads it.
sqlite3 first/.Qoxa/user.db ".backup before-damaged.db" || exit 1
play_in first 2030-05-17T12:30:00 "$here/damaged.play" "$@"
[ "$(sqlite3 first/.Qoxa/user.db "SELECT user_level FROM user_data")" = "$level" ] ||
    { echo "the damaged backup changed the level"; exit 1; }
[ "$(cksum <first/.Qoxa/orb_ly.db 2>/dev/null)" = "$cache" ] || { echo "the backup's garbage replaced the cache"; exit 1; }
[ -z "$(ls first/.Qoxa | grep '[.]restored$')" ] || { echo "drafts of the backup were left behind"; exit 1; }

# A sound backup of a higher level from another device, taken at the start: the game goes on with that save, and the
# archive made as this start began, of the save that the restore replaced, is not uploaded after it. The backup is
# the one that the last start uploaded, and the device's save is set a level and some coins apart from it.
before=$(sqlite3 server/backend.db "SELECT COUNT(*) FROM backup_record")
sqlite3 server/backend.db "INSERT INTO backup_record (device, facebook_id, user_level, path, upload_time, stamp)
    SELECT 'another-device', facebook_id, user_level, path, '2030-05-17 12:45:00',
    (SELECT MAX(CAST(stamp AS INTEGER)) + 1 FROM backup_record) FROM backup_record
    WHERE facebook_id <> '' AND path <> '0bad0bad.zip' ORDER BY CAST(stamp AS INTEGER) DESC LIMIT 1" || exit 1
sqlite3 first/.Qoxa/user.db "UPDATE user_data SET user_level = user_level - 1, user_coin = user_coin + 1000" ||
    exit 1
play_in first 2030-05-17T13:00:00 "$here/taken.play" "$@"
[ "$(sqlite3 first/.Qoxa/user.db "$coins")" = "$(sqlite3 before-damaged.db "$coins")" ] ||
    { echo "the restore at the start brought back other coins"; exit 1; }
[ "$(sqlite3 server/backend.db "SELECT COUNT(*) FROM backup_record")" = $((before + 1)) ] ||
    { echo "the save that the restore replaced was backed up after it"; exit 1; }
# Two days on, a contest that ended meanwhile shows its winner on both devices of the account: the first one's close
# collects the bonus for seeing it, and the second one, on the save that it restored before, learns from the server
# that it was collected: it is not offered again, and nothing is paid.
# The back end starts again on its data at that day, as after a restart of the server.
kill $server 2>/dev/null
wait $server 2>/dev/null
rm -f address
setpriv --pdeathsig TERM "$backend" --port 0 --data-dir server --content "$content" --clock 2030-05-19T09:30:00 >address 2>>server.err &
server=$!
for _ in $(seq 2400); do [ -s address ] && break; kill -0 $server 2>/dev/null || break; sleep 0.05; done
[ -s address ] || { echo "the back end did not start again"; exit 1; }
url=$(head -1 address)
# DATA: the winner's bonuses that the coin log of the game in DATA books.
bonuses() { grep -c ',CONTEST_WINNER,' "$1/logs/Qoxa/CoinTransactionLog.dk"; }
unpaid=$(sqlite3 first/.Qoxa/user.db "$coins")
play_in first 2030-05-19T10:00:00 "$here/winner.play" "$@"
contest=$(sqlite3 server/backend.db "SELECT contest_id FROM contest_winner_bonus")
[ "$(bonuses first)" = 1 ] && [ -n "$contest" ] || { echo "the first device collected no winner's bonus"; exit 1; }
# What the back end gave and counts as given is backed up as it is paid: a third device of the account, which
# restores the best backup right after the bonus, has the bonus's coins, rather than the save as the first device's session
# began, which the back end would never pay again. The other device's backups made up above are gone first.
sqlite3 server/backend.db "DELETE FROM backup_record WHERE device = 'another-device'" || exit 1
play_in third 2030-05-19T10:45:00 "$here/second.play" "$@"
restored=$(sqlite3 third/.Qoxa/user.db "$coins")
[ "$restored" -ge $((unpaid + 200)) ] ||
    { echo "the third device restored $restored coins, without the bonus paid on $unpaid"; exit 1; }
echo "a restore after the bonus brought back $restored coins, the bonus's 200 on the $unpaid before it among them"
play_in second 2030-05-19T10:30:00 "$here/winner-collected.play" "$@"
[ "$(bonuses second)" = 0 ] || { echo "the second device collected the winner's bonus again"; exit 1; }
# The server's answer, and only it, marks the contest seen without paying; a check left unanswered would not.
viewed="SELECT string_value FROM prefs_key_value WHERE key = 'contest_viewed_$contest'"
[ -n "$(sqlite3 second/.Qoxa/playerPrefs.db "$viewed")" ] || { echo "the second device was not told of the bonus"; exit 1; }
[ "$(sqlite3 server/backend.db "SELECT COUNT(*) FROM contest_winner_bonus")" = 1 ] || { echo "a second claim was kept"; exit 1; }
echo "the winner's bonus of contest $contest was collected once across the account's devices"
# A purchase that the store charged to the first device and the game has not yet heard of, while the second device,
# which restored the first one's backup, loses its settings and the file of its id: its next start takes back its own
# id from its save and gets nothing of the purchase, which the first device's next start delivers.
gems="SELECT user_gem FROM user_data"
second_id=$(cat second/device-id)
bought=$(curl -sf -H 'Content-Type: application/json' -d "{\"device\":\"$(cat first/device-id)\",\"id\":\"qoxa_gems_1.99\"}" \
    "$url/store/buy") || { echo "the store sold nothing"; exit 1; }
transaction=$(printf '%s' "$bought" | sed -n 's/.*"transaction":"\([^"]*\)".*/\1/p')
finished="SELECT finished FROM store_purchase WHERE transaction_id = '$transaction'"
[ -n "$transaction" ] && [ "$(sqlite3 server/backend.db "$finished")" = 0 ] || { echo "no purchase waits: $bought"; exit 1; }
before=$(sqlite3 second/.Qoxa/user.db "$gems")
rm second/settings.json second/device-id || exit 1
play_in second 2030-05-19T11:00:00 "$here/own-id.play" "$@"
[ "$(cat second/device-id)" = "$second_id" ] || { echo "the second device took back another id than its own"; exit 1; }
[ "$(sqlite3 second/.Qoxa/user.db "$gems")" = "$before" ] && [ "$(sqlite3 server/backend.db "$finished")" = 0 ] ||
    { echo "the second device was given the first one's purchase"; exit 1; }
echo "the second device took back its own id and kept its $before gems"
before=$(sqlite3 first/.Qoxa/user.db "$gems")
play_in first 2030-05-19T11:30:00 "$here/own-id.play" "$@"
[ "$(sqlite3 first/.Qoxa/user.db "$gems")" -gt "$before" ] && [ "$(sqlite3 server/backend.db "$finished")" = 1 ] ||
    { echo "the first device was not given its own purchase"; exit 1; }
echo "the first device's purchase went to it: $before gems, then $(sqlite3 first/.Qoxa/user.db "$gems")"
# The purchase, which the store now counts as delivered, is backed up with it: the account's newest backup holds it.
sqlite3 server/backend.db "SELECT data FROM backup_archive WHERE path = (SELECT path FROM backup_record
    ORDER BY CAST(stamp AS INTEGER) DESC LIMIT 1)" | base64 -d >newest.zip && unzip -p newest.zip user.db >newest.db ||
    { echo "the newest backup cannot be read"; exit 1; }
[ "$(sqlite3 newest.db "$gems")" = "$(sqlite3 first/.Qoxa/user.db "$gems")" ] ||
    { echo "the newest backup lacks the purchase: $(sqlite3 newest.db "$gems") gems"; exit 1; }
echo "the account's newest backup holds the $(sqlite3 newest.db "$gems") gems"

# The copies of saves that the checks made go with the games' folders.
rm -rf damaged damaged.db damaged.zip backed-up.db before-damaged.db expected.db newest.zip newest.db first.rows \
    second.rows
