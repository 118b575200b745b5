/*
 * Gives a result code its short name for messages, using the code itself as the index into a
 * table.
 */
#include "foundation/sqlite/SQLiteException.h"

#include <array>

namespace SQLite {

std::string_view NameOf(Result result)
{
    // The names stand in the enum's order from OK = 0, so both lists must change together: Busy is
    // 5, and entry 5 is "Busy".
    static constexpr std::array Names{"OK",
                                      "Error",
                                      "Internal",
                                      "Perm",
                                      "Abort",
                                      "Busy",
                                      "Locked",
                                      "NoMem",
                                      "ReadOnly",
                                      "Interrupt",
                                      "IOError",
                                      "Corrupt",
                                      "NotFound",
                                      "Full",
                                      "CannotOpen",
                                      "LockErr",
                                      "Empty",
                                      "SchemaChngd",
                                      "TooBig",
                                      "Constraint",
                                      "Mismatch",
                                      "Misuse",
                                      "NotImplementedLFS",
                                      "AccessDenied",
                                      "Format",
                                      "Range",
                                      "NonDBFile"};
    // Row is 100 and Done 101, far past the table's last index, 26, so they are answered before
    // the lookup.
    if (result == Result::Row)
        return "Row";
    if (result == Result::Done)
        return "Done";
    // A negative code wraps to a huge index and an extended one such as 266 lies beyond the table;
    // both give "Unknown" instead of making at() throw.
    const auto index = static_cast<size_t>(result);
    return index < Names.size() ? Names.at(index) : "Unknown";
}

}
