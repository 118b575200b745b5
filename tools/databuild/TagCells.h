#pragma once

#include "databuild/ImportedData.h"
#include "databuild/Record.h"

#include <functional>

namespace Korrin::CSVImporters {

/// One of the nine cells by which a line tags its row, and the field that takes the tag's id.
struct TagCell {
    std::string_view Header;
    int& Field;

    bool IsColor() const { return Header.starts_with("Color"); }
    const IdsByName& Tags(const ImportedData& data) const { return IsColor() ? data.ColorTags : data.FeatureTags; }
};

template <class Row> std::array<TagCell, 9> TagCellsOf(Row& row)
{
    return {{{"Color1", row.ColorTagId1},
             {"Color2", row.ColorTagId2},
             {"Color3", row.ColorTagId3},
             {"Feature1", row.FeatureTagId1},
             {"Feature2", row.FeatureTagId2},
             {"Feature3", row.FeatureTagId3},
             {"Feature4", row.FeatureTagId4},
             {"Feature5", row.FeatureTagId5},
             {"Feature6", row.FeatureTagId6}}};
}

/// An absent cell leaves its field alone. The first unknown name throws KeyError, whose message starts with `owner`.
/// `onUnknown` hears of an unknown name, with its cell, before the throw.
inline void ReadTags(const Record& record, const ImportedData& data, const std::array<TagCell, 9>& cells,
                     std::string_view owner, const std::string& headerPrefix = {},
                     const std::function<void(const TagCell&, const std::string&)>& onUnknown = {})
{
    for (const TagCell& cell : cells) {
        const OptionalText name = record.Cell(headerPrefix + std::string(cell.Header));
        if (!name)
            continue;
        if (!cell.Tags(data).contains(*name) && onUnknown)
            onUnknown(cell, *name);
        if (!cell.Tags(data).contains(*name))
            throw KeyError("{} - {} does not exist: {}", owner, cell.IsColor() ? "ColorTag" : "FeatureTag", name);
        cell.Field = cell.Tags(data).at(*name);
    }
}

}
