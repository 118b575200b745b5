#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Korrin::CSVImporters {

/// What every marked line of a sheet must hold, because the game reads no sensible value from an empty cell: a sell
/// price or an order time of 0, a product of no garment. The build stops at the first line that breaks a rule.
struct SheetRules {
    /// The column of the line's own id: filled, and on no other marked line of the sheet. Empty for a sheet whose
    /// lines share their key.
    std::string_view Id;
    /// Columns that must be filled. "ItemId|PropsId" is filled when either is: a product is a garment or a prop.
    std::vector<std::string_view> Filled;

    /// The rules of the sheet at `path`, known by its own name after its workbook's; none for a sheet without rules.
    static const SheetRules* Of(const std::string& path);
};

/// "Furni" of "Qoxa Balancing - Furni.csv".
std::string SheetName(const std::string& path);

}
