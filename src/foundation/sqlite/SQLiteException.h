#pragma once

#include "runtime/Error.h"

#include <string>
#include <string_view>

namespace SQLite {

/// SQLite's primary result codes.
enum class Result {
    OK,
    Error,
    Internal,
    Perm,
    Abort,
    Busy,
    Locked,
    NoMem,
    ReadOnly,
    Interrupt,
    IOError,
    Corrupt,
    NotFound,
    Full,
    CannotOpen,
    LockErr,
    Empty,
    SchemaChngd,
    TooBig,
    Constraint,
    Mismatch,
    Misuse,
    NotImplementedLFS,
    AccessDenied,
    Format,
    Range,
    NonDBFile,
    Row = 100,
    Done = 101,
};

std::string_view NameOf(Result result);

/// Whether the result blames the file's content rather than the disk, a lock or the statement.
inline bool IsDamage(Result result)
{
    return result == Result::Corrupt || result == Result::NonDBFile;
}

class SQLiteException : public Error {
public:
    SQLiteException(SQLite::Result result, const std::string& message) : ::Error(message), Result(result) {}

    SQLite::Result Result;
};

}
