/*
 * Turns a table's columns into SQL text and into the values to bind to it. The constructor finds
 * the key and prepares the insert and update texts once; the other statements are put together on
 * each call. Values meet their question marks by position alone, so InsertValues and UpdateValues
 * must walk the columns in the constructor's order and leave out the same ones.
 */
#include "foundation/sqlite/TableMapping.h"

#include "runtime/text/Strings.h"

#include <algorithm>
#include <fmt/core.h>

namespace SQLite {

// Each part ends in a blank so that the next can follow: a text column with the collation "nocase"
// gives its name, then "varchar(140) collate nocase ". SQLite takes "autoincrement" only on a
// column declared "integer", so the field of an AutoKey must not be eight bytes wide or a
// uint32_t, which are declared "bigint".
std::string Column::Declaration(bool datesAsTicks) const
{
    const auto declaredType = [&]() -> std::string {
        switch (_type) {
        case Type::Integer: return "integer";
        case Type::BigInteger: return "bigint";
        case Type::Real: return "float";
        case Type::Text: return fmt::format("varchar({})", MaxStringLength);
        case Type::Date: return datesAsTicks ? "bigint" : "datetime";
        case Type::Bytes: break;
        }
        return "blob";
    };
    std::string declaration = fmt::format("{} {} ", Quote(Name), declaredType());
    if (Has(PrimaryKey))
        declaration += Has(AutoKey) ? "primary key autoincrement not null " : "primary key not null ";
    if (!Collation.empty())
        declaration += fmt::format("collate {} ", Collation);
    return declaration;
}

std::vector<IndexedAttribute> Column::AllIndices() const
{
    std::vector<IndexedAttribute> indices;
    // Unique contains the bit of Indexed, so one test covers both: flags of 4 give a plain index,
    // flags of 12 a unique one.
    if (Has(Indexed))
        indices.push_back({.Unique = Has(Unique)});
    indices.insert(indices.end(), Indices.begin(), Indices.end());
    return indices;
}

TableMapping::TableMapping(std::string tableName, std::vector<Column> columns)
    : _tableName(std::move(tableName)), _columns(std::move(columns))
{
    std::vector<std::string> inserted;
    std::vector<std::string> updated;
    for (const Column& column : _columns) {
        // The pointer leads into _columns. It holds because the vector is not changed after this
        // and the mapping cannot be copied.
        if (column.Has(PrimaryKey))
            _key = &column;
        else
            updated.push_back(Quote(column.Name) + " = ? ");
        if (!column.Has(AutoKey))
            inserted.push_back(Quote(column.Name));
    }
    // A table whose only column is an AutoKey has nothing to list, and SQLite wants "default
    // values" in place of empty brackets.
    _insertTail = inserted.empty()
                      ? " default values"
                      : fmt::format("({}) values {}", Strings::Join(",", inserted), Placeholders(inserted.size()));
    if (_key)
        _updateSql = fmt::format("update {} set {} where {} = ? ", Quote(_tableName), Strings::Join(",", updated),
                                 Quote(_key->Name));
}

const Column* TableMapping::FindColumn(std::string_view name) const
{
    const auto found = std::ranges::find(_columns, name, &Column::Name);
    return found == _columns.end() ? nullptr : &*found;
}

std::string TableMapping::CreateSql(bool datesAsTicks) const
{
    std::vector<std::string> declarations;
    for (const Column& column : _columns)
        declarations.push_back(column.Declaration(datesAsTicks));
    // A table that exists already stays as it is, even if its columns differ from these.
    return fmt::format("create table if not exists {}(\n{})", Quote(_tableName), Strings::Join(",\n", declarations));
}

std::vector<std::string> TableMapping::IndexSql() const
{
    struct Gathered {
        std::string Name;
        bool Unique = false;
        std::vector<std::string> Columns;
    };
    std::vector<Gathered> indices;
    for (const Column& column : _columns)
        for (const IndexedAttribute& index : column.AllIndices()) {
            // An unnamed index on column Name of table Item becomes "Item_Name". Columns that give
            // the same name share one index, in table order.
            const std::string name = index.Name.empty() ? _tableName + "_" + column.Name : index.Name;
            auto found = std::ranges::find(indices, name, &Gathered::Name);
            // The insertion may move the whole vector, so the iterator is taken anew before the
            // column is added through it.
            if (found == indices.end())
                found = indices.insert(indices.end(), {.Name = name, .Unique = index.Unique});
            else if (found->Unique != index.Unique)
                throw Error("All the columns in an index must have the same value for their Unique property");
            found->Columns.push_back(Quote(column.Name));
        }
    std::vector<std::string> statements;
    for (const auto& index : indices)
        statements.push_back(fmt::format("create {} index if not exists {} on {}({})", index.Unique ? "unique" : "",
                                         Quote(index.Name), Quote(_tableName), Strings::Join(",", index.Columns)));
    return statements;
}

std::string TableMapping::GetByPrimaryKeySql() const
{
    return _key ? fmt::format("select * from {} where {} = ?", Quote(_tableName), Quote(_key->Name))
                : fmt::format("select * from {} limit 1", Quote(_tableName));
}

std::string TableMapping::InsertSql(std::string_view extra) const
{
    // With "or replace" as `extra` this reads "insert or replace into", then the table and the
    // prepared tail.
    return fmt::format("insert {} into {}{}", extra, Quote(_tableName), _insertTail);
}

const std::string& TableMapping::UpdateSql() const
{
    RequireKey("update");
    return _updateSql;
}

std::string TableMapping::DeleteSql() const
{
    RequireKey("delete");
    return fmt::format("delete from {} where {} = ?", Quote(_tableName), Quote(_key->Name));
}

SqlValues TableMapping::InsertValues(const MappedRow& row) const
{
    SqlValues values;
    values.reserve(_columns.size());
    for (const Column& column : _columns) {
        // The same test as in the constructor; if the two differed, values would land in the wrong
        // columns.
        if (!column.Has(AutoKey))
            values.push_back(column.GetValue(row));
    }
    return values;
}

SqlValues TableMapping::UpdateValues(const MappedRow& row) const
{
    RequireKey("update");
    SqlValues values;
    values.reserve(_columns.size());
    for (const Column& column : _columns) {
        if (&column != _key)
            values.push_back(column.GetValue(row));
    }
    // The key goes last because its question mark stands in the "where" clause, after those of
    // "set".
    values.push_back(_key->GetValue(row));
    return values;
}

void TableMapping::FailUnmappedField() const
{
    throw ArgumentError("The field is no column of " + _tableName);
}

void TableMapping::RequireKey(std::string_view action) const
{
    if (!_key)
        throw NotSupportedError(fmt::format("Cannot {} {}: it has no PK", action, _tableName));
}

}
