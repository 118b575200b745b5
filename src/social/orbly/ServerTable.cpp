#include "social/orbly/ServerTable.h"

#include "runtime/Error.h"
#include "runtime/text/Parse.h"

namespace Vessa::Orbly {

int NumberCell(const Json& cell)
{
    if (const auto number = cell.IsText() ? TryParseInt(cell.ToString()) : std::nullopt)
        return *number;
    throw FormatError(fmt::format("The social server sent \"{}\" for a whole number", cell.ToString()));
}

void ForEachServerRow(const Json& table, bool onlyTheFirstOne,
                      const std::function<void(int, const std::vector<std::pair<std::string, Json>>&)>& row)
{
    const Json& titles = table["title"];
    const Json& data = table["data"];
    if (!titles.IsList() || !data.IsList())
        return;
    for (const Json& cells : data.Items()) {
        if (!cells.IsList() || cells.Count() == 0)
            throw FormatError("A row of the social server has no id");
        const int id = NumberCell(cells.At(0));
        if (cells.Count() > titles.Count())
            throw FormatError(
                fmt::format("A row of the social server has {} cells for {} columns", cells.Count(), titles.Count()));
        std::vector<std::pair<std::string, Json>> named;
        for (int i = 1; i < cells.Count(); ++i)
            if (titles.At(i).IsText())
                named.emplace_back(titles.At(i).ToString(), cells.At(i));
        row(id, named);
        if (onlyTheFirstOne)
            break;
    }
}

std::string TextCell(const Json& cell)
{
    return cell.IsText() ? cell.ToString() : std::string();
}

}
