/*
 * Builds a table from a reply and looks rows up in it. FromReply pairs each row's cells with the
 * header by position, and from then on cells are found by column name. The typed getters all go
 * through GetValue, so a missing column throws in each of them, while a null cell has a plain
 * result.
 */
#include "net/datamodel/DataMatrix.h"

#include "runtime/text/Parse.h"

#include <algorithm>

namespace Vessa::Net::Datamodel {

OptionalText DataMatrix::Row::GetValueAsString(std::string_view key) const
{
    return GetValue(key).IsNull() ? OptionalText() : OptionalText(GetValue(key).ToString());
}

int DataMatrix::Row::GetValueAsInt(std::string_view key) const
{
    const std::string text = GetValue(key).ToString();
    return text.empty() ? 0 : ParseInt(text);
}

float DataMatrix::Row::GetValueAsFloat(std::string_view key) const
{
    const std::string text = GetValue(key).ToString();
    return text.empty() ? 0 : ParseFloat(text);
}

Json DataMatrix::Row::GetValueAsHashtable(std::string_view key) const
{
    return GetValue(key).IsTable() ? GetValue(key) : Json();
}

void DataMatrix::Row::Add(std::string_view column, Json cell)
{
    if (Cells.Contains(column))
        throw KeyError("The row has the column \"{}\" already", column);
    Cells.Set(column, std::move(cell));
}

// Stops at the first column that is there already; the columns added before it stay in the row.
DataMatrix::Row& DataMatrix::Row::CopyFrom(const Row& other)
{
    for (const auto& [column, cell] : other.Cells.Members())
        Add(column, cell);
    return *this;
}

DataMatrix DataMatrix::FromReply(const Json& data)
{
    DataMatrix table;
    // The header is read first because the cells carry no names: with the header id, name, the
    // cells 7, "x" become id = 7 and name = "x".
    for (const Json& name : data.At("header").Items())
        table.Header.push_back(name.ToString());
    if (data["extraData"].IsTable())
        table.ExtraData = data["extraData"];
    for (const Json& cells : data.At("data").Items()) {
        Row& row = table.Rows.emplace_back();
        for (std::size_t column = 0; column < cells.Items().size(); ++column)
            row.Add(table.Header.at(column), cells.Items()[column]);
    }
    return table;
}

DataMatrix DataMatrix::Find(const Json& conditions, int limit) const
{
    DataMatrix found;
    // Without this, no conditions would hold for all rows and return the whole table.
    if (conditions.Count() == 0)
        return found;
    for (const Row& row : Rows) {
        const auto holds = [&](const Json::Member& condition) {
            // The column is looked for first, so a row that lacks it fails the condition.
            return row.Cells.Contains(condition.Key) && row.Cells[condition.Key] == condition.Value;
        };
        if (std::ranges::all_of(conditions.Members(), holds))
            found.Rows.push_back(row);
        if (limit > 0 && std::ssize(found.Rows) == limit)
            break;
    }
    // Only rows are filled in; the result's header and extra data stay empty.
    return found;
}

std::optional<DataMatrix::Row> DataMatrix::FindOne(const Json& conditions) const
{
    const DataMatrix found = Find(conditions, 1);
    return found.Rows.empty() ? std::nullopt : std::optional(found.Rows.front());
}

}
