# Prints each catch block that neither logs, reports, rethrows nor hands the error on. Run as
# `awk -f catches.awk FILE...`; it prints nothing when all is in order. Only code counts: a comment that says why the
# error may go tells nobody who runs the program, so such a handler logs it at the level it deserves. A handler that
# cannot log (the log's own) starts its comment with "Silent:", which `grep -rn "// Silent:" src` lists. Debug-trace lines
# below the error level are off in most builds, so they count for nothing either. A handler that uses its error (its
# text in a result, a message or a callback) hands it on. A catch inside a handler is looked at on its own, and what
# it does counts for it alone.

# The body of the `which`th handler of line `first`, with the handlers nested in it cut out.
function body(first, which,    text, head, depth, out, n, i, c) {
    text = lines[first]
    for (i = 1; i <= which && match(text, /catch *\(/); i++)
        text = substr(text, RSTART + RLENGTH)
    head = text
    sub(/\).*/, "", head)
    caught = head ~ /\.\.\./ ? "" : head
    sub(/.*[&* ]/, "", caught)
    sub(/^[^)]*\)/, "", text)
    depth = 0
    out = " "
    for (n = first; n <= count; ) {
        for (i = 1; i <= length(text); i++) {
            c = substr(text, i, 1)
            if (c == "{")
                depth++
            else if (c == "}" && --depth == 0)
                return out " "
            if (depth > 0)
                out = out c
        }
        out = out "\n"
        if (++n > count)
            break
        text = lines[n]
    }
    return out
}

# What the code of a body calls, once comments, texts and the handlers nested in it are gone.
function code(text,    nested, head, rest, depth, i, c) {
    # The one word that a comment may say: a handler that must stay silent (the log's own, say) declares it.
    gsub(/\/\/ Silent: /, " SILENT ", text)
    gsub(/\/\*([^*]|\*+[^*\/])*\*+\//, " ", text)
    gsub(/\/\/[^\n]*/, " ", text)
    gsub(/"([^"\\]|\\.)*"/, "\"\"", text)
    while (match(text, /catch *\([^)]*\) *\{/)) {
        head = substr(text, 1, RSTART - 1)
        rest = substr(text, RSTART + RLENGTH)
        depth = 1
        for (i = 1; i <= length(rest) && depth > 0; i++) {
            c = substr(rest, i, 1)
            if (c == "{")
                depth++
            else if (c == "}")
                depth--
        }
        text = head " " substr(rest, i)
    }
    gsub(/(Vessa::)?VessaDebugTrace::[A-Za-z]*(Trace|Warning)\([^;]*;/, " ", text)
    return text
}

# Whether the code uses the caught error: naming it only to silence the compiler's warning of an unused variable
# (`(void)error;`, `std::ignore = error;`, a statement of the name alone) does not count.
function handsOn(text,    word) {
    word = "(^|[^A-Za-z0-9_])" caught "([^A-Za-z0-9_]|$)"
    gsub("\\( *void *\\) *" caught "(\\.what\\(\\))? *;", " ", text)
    gsub("static_cast *< *void *> *\\( *" caught "(\\.what\\(\\))? *\\) *;", " ", text)
    gsub("std::ignore *= *" caught "(\\.what\\(\\))? *;", " ", text)
    gsub("(^|[;{}\n]) *" caught "(\\.what\\(\\))? *;", " ", text)
    return text ~ word
}

function check(first, which,    text) {
    # Rethrowing a stored error to look at its type is how its text or kind is read, not a drop.
    if (first - rethrown[first] < 12)
        return
    text = code(body(first, which))
    if (text ~ /(^|[^A-Za-z_])(throw|Log::[A-Z][a-z]+\(|Faults::|Boundary\(|ReportEscaped|current_exception|set_exception|ADD_FAILURE|FAIL\(|EXPECT_|ASSERT_|GTEST_SKIP|LogException)/)
        return
    if (text ~ /VessaDebugTrace::(Tagged)?Error\(|std::cerr|stderr|std::cout| SILENT /)
        return
    if (caught != "" && handsOn(text))
        return
    printf "%s:%d: a catch that neither logs, rethrows nor hands the error on\n", file, first
    found = 1
}

# Each file is looked at once it has been read whole, so that a handler nested in another is seen on its own.
function finish(    n, text, which) {
    for (n = 1; n <= count; n++) {
        text = lines[n]
        for (which = 1; match(text, /catch *\(/); which++) {
            text = substr(text, RSTART + RLENGTH)
            check(n, which)
        }
    }
}

FNR == 1 {
    if (NR != 1)
        finish()
    file = FILENAME
    count = 0
    last = -100
    delete rethrown
}
{
    lines[++count] = $0
    if (/rethrow_exception/)
        last = FNR
    rethrown[FNR] = last
}

END {
    if (NR > 0)
        finish()
    exit found
}
