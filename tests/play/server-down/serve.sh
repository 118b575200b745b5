#!/bin/sh
# What the drivers of the scripts whose servers go and come share; a driver sources it, then calls serve.
# Arguments, as every driver is given them: QOXA BACKEND CONTENT SCRIPT FOLDER [OPTIONS...]. It starts in FOLDER on a
# fresh copy of the script's prepared save ("# save: NAME"), with `clock` the script's "# clock:".
qoxa=$1 backend=$2 content=$3 script=$4 folder=$5
shift 5
name=$(sed -n 's/^# save: *//p' "$script")
clock=$(sed -n 's/^# clock: *//p' "$script")
rm -rf "$folder" && cp -R "$(dirname "$folder")/saves/$name" "$folder" && cd "$folder" || exit 1

# PORT: one back end on that port (0 for a free one), its address in the file "address".
serve() {
    rm -f address
    setpriv --pdeathsig TERM "$backend" --port "$1" --data-dir backend --content "$content" --clock "$clock" \
        >address 2>>backend.err &
    server=$!
    # Two minutes stand only for a hang: under the sanitizers on a busy machine the back end can take many seconds to
    # start; one that has ended is not waited for.
    for _ in $(seq 2400); do [ -s address ] && break; kill -0 $server 2>/dev/null || break; sleep 0.05; done
    [ -s address ] || { echo "the back end did not start"; exit 1; }
}
