#pragma once

#include <string>
#include <string_view>

namespace Korrin::CSVImporters {

/// What every marked line of a sheet must hold, because the game could not tell it from another line.
struct SheetRules {
    /// The column of the line's own id: filled, and on no other marked line of the sheet.
    std::string_view Id;

    /// The rules of the sheet at `path`, known by its own name after its workbook's; none for a sheet without rules.
    static const SheetRules* Of(const std::string& path);
};

/// "Furni" of "Qoxa Balancing - Furni.csv".
std::string SheetName(const std::string& path);

}
