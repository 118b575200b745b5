#include "social/orbly/ServerTable.h"

#include "runtime/Log.h"
#include "runtime/text/Parse.h"

namespace Vessa::Orbly {

void ForEachServerRow(const Json& table, bool onlyTheFirstOne,
                      const std::function<void(int, const std::vector<std::pair<std::string, Json>>&)>& row)
{
    const Json& titles = table["title"];
    const Json& data = table["data"];
    if (!titles.IsList() || !data.IsList())
        return;
    for (const Json& cells : data.Items()) {
        const bool hasId = cells.IsList() && cells.Count() > 0 && cells.At(0).IsText();
        if (const auto id = hasId ? TryParseInt(cells.At(0).ToString()) : std::nullopt) {
            std::vector<std::pair<std::string, Json>> named;
            for (int i = 1; i < cells.Count() && i < titles.Count(); ++i)
                if (titles.At(i).IsText())
                    named.emplace_back(titles.At(i).ToString(), cells.At(i));
            row(*id, named);
        } else {
            Log::Warning("A row of the social server without an id is skipped");
        }
        if (onlyTheFirstOne)
            break;
    }
}

int NumberCell(const Json& cell, int old)
{
    return (cell.IsText() ? TryParseInt(cell.ToString()) : std::nullopt).value_or(old);
}

std::string TextCell(const Json& cell)
{
    return cell.IsText() ? cell.ToString() : std::string();
}

}
