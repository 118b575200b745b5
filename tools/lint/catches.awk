# Prints each catch block that neither logs, reports, rethrows, hands the error on nor says in a comment why it is
# silent. Run as `awk -f catches.awk FILE...`; it prints nothing when all is in order. Debug-trace lines below the
# error level are off in most builds, so they neither log nor hand the error on.

function check(body, name,    code) {
    # Rethrowing a stored error to look at its type is how its text or kind is read, not a drop.
    if (start - rethrown < 12)
        return
    if (body ~ /\/\/|\/\*/)
        return
    code = body
    if (code ~ /throw|Log::|Faults::|Boundary\(|ReportEscaped|current_exception|ADD_FAILURE|FAIL\(|EXPECT_|ASSERT_|(Tagged)?Error\(|Level::Error|LogException/)
        return
    gsub(/(Vessa::)?VessaDebugTrace::[A-Za-z]*(Trace|Warning)\([^;]*;/, "", code)
    if (name != "" && code ~ ("[^A-Za-z0-9_]" name "[^A-Za-z0-9_]"))
        return
    printf "%s:%d: a catch that neither logs, rethrows nor says why\n", FILENAME, start
    found = 1
}

# Reads the handler that starts in `text`, across lines, and returns what follows its closing brace.
function handler(text,    head, name, depth, body, i, c) {
    sub(/^.*catch *\(/, "", text)
    head = text
    sub(/\).*/, "", head)
    name = head ~ /\.\.\./ ? "" : head
    sub(/.*[&* ]/, "", name)
    sub(/^[^)]*\)/, "", text)
    depth = 0
    body = " "
    for (;;) {
        for (i = 1; i <= length(text); i++) {
            c = substr(text, i, 1)
            if (c == "{")
                depth++
            else if (c == "}" && --depth == 0) {
                check(body " ", name)
                return substr(text, i + 1)
            }
            if (depth > 0)
                body = body c
        }
        body = body "\n"
        if ((getline text) <= 0)
            return ""
    }
}

FNR == 1 { rethrown = -100 }
/rethrow_exception/ { rethrown = FNR }
/catch *\(/ {
    text = $0
    while (text ~ /catch *\(/) {
        start = FNR
        text = handler(text)
    }
}

END { exit found }
