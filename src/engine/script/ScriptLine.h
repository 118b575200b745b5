#pragma once

#include "runtime/Error.h"

#include <vector>

/// A script went wrong. The message starts with the file and the line.
class ScriptError : public Error {
public:
    using Error::Error;
};

/// One line of a script, in words. A word in double quotes may hold blanks and "#"; a backslash escapes inside it. A
/// word in single quotes may too, and is no text but a path, such as one through an object whose name has a blank.
struct ScriptLine {
    struct Word {
        std::string Text;
        bool IsQuoted = false;
    };

    std::string Command;
    std::vector<Word> Arguments;

    /// A blank line or a comment has no command. Throws FormatError for an open quote.
    static ScriptLine Parse(std::string_view text);

    /// The arguments from this one on, as one text.
    std::string Rest(size_t first) const;
    double Number(size_t index) const;
    double Seconds(size_t index, double fallback = 0) const;
};
