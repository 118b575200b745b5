#pragma once

#include "runtime/formats/Json.h"

namespace Vessa::Net::Datamodel {

/// The table that a "find" action answers with.
struct DataMatrix {
    /// Cells by column name. Reading a column that the row lacks throws KeyError.
    struct Row {
        Json Cells = Json::Table();

        const Json& GetValue(std::string_view key) const { return Cells.At(key); }
        OptionalText GetValueAsString(std::string_view key) const;
        /// A null or empty cell is 0.
        int GetValueAsInt(std::string_view key) const;
        float GetValueAsFloat(std::string_view key) const;
        /// Null unless the cell is a table.
        Json GetValueAsHashtable(std::string_view key) const;

        /// A column that is there already throws KeyError.
        void Add(std::string_view column, Json cell);
        Row& CopyFrom(const Row& other);

        /// `T` derives from Row and names a model's columns.
        template <std::derived_from<Row> T> T ConvertTo() const { return T{*this}; }
    };

    std::vector<std::string> Header;
    std::vector<Row> Rows;
    Json ExtraData = Json::Table();

    /// Reads the data of a reply node; a malformed one throws.
    static DataMatrix FromReply(const Json& data);

    /// The rows whose cells equal all the conditions (none for no conditions), at most `limit` when that is above 0.
    DataMatrix Find(const Json& conditions, int limit = 0) const;
    std::optional<Row> FindOne(const Json& conditions) const;
};

}
