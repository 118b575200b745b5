#pragma once

#include "foundation/sqlite/Statement.h"

#include <any>
#include <functional>

namespace SQLite {

class TableMapping;

/// What the connection needs of a row. A row class also has `static const TableMapping& Schema()`.
class MappedRow {
public:
    virtual const TableMapping& Mapping() const = 0;
    /// Runs when a query has filled the columns.
    virtual void OnLoaded() {}

protected:
    ~MappedRow() = default;
};

enum ColumnFlags : unsigned {
    Plain = 0,
    PrimaryKey = 1,
    /// A primary key that SQLite chooses; an insert writes it back into the row.
    AutoKey = PrimaryKey | 2,
    Indexed = 4,
    Unique = Indexed | 8,
    /// Declared and written, but left at its default by queries.
    NeverRead = 16,
};

constexpr ColumnFlags operator|(ColumnFlags left, ColumnFlags right)
{
    return static_cast<ColumnFlags>(static_cast<unsigned>(left) | static_cast<unsigned>(right));
}

/// A column's share in an index. Without a name the index is the column's own, "<table>_<column>"; the columns of a
/// named index come in the table's order, and must agree on whether it is unique. `Order` is kept, not applied.
struct IndexedAttribute {
    std::string Name;
    int Order = 0;
    bool Unique = false;
};

/// A field that announces its changes. Queries fill it without announcing.
template <class Field>
concept NotifyingField = requires(Field field) { field.SetSilently(field.Get()); };

/// One column, tied to the field that holds it. The field's type decides the declared type and the stored form:
/// bool, integers, enumerations, float, double, std::string (NULL reads as empty), DateTime and Blob, each bare,
/// in a std::optional (to tell NULL apart) or in a property.
class Column {
public:
    template <class Row, class Field>
    Column(std::string name, Field Row::* field, ColumnFlags flags = Plain)
        : Name(std::move(name)), _flags(flags), _type(TypeOf<Field>()), _field(field),
          _read([field](MappedRow& row, const Statement& statement, int index) {
              Read(static_cast<Row&>(row).*field, statement, index);
          }),
          _restore([field](MappedRow& row, const Statement& statement, int index) {
              auto& target = static_cast<Row&>(row).*field;
              if constexpr (NotifyingField<Field>) {
                  auto value = target.Get();
                  Read(value, statement, index);
                  target = std::move(value);
              } else {
                  Read(target, statement, index);
              }
          }),
          _get([field](const MappedRow& row) { return Write(static_cast<const Row&>(row).*field); }),
          _set([field](MappedRow& row, const SqlValue& value) { Assign(static_cast<Row&>(row).*field, value); })
    {
    }

    std::string Name;
    /// Beyond what the flags `Indexed` and `Unique` give.
    std::vector<IndexedAttribute> Indices;
    /// Appended to the declaration, as "nocase".
    std::string Collation;
    /// The declared length of a text column.
    int MaxStringLength = 140;

    /// For a column of a table's list: `Column("name", &Row::Name).Index({.Name = "by_name"}).Collate("nocase")`.
    Column&& Index(IndexedAttribute index) &&
    {
        Indices.push_back(std::move(index));
        return std::move(*this);
    }
    Column&& Collate(std::string collation) &&
    {
        Collation = std::move(collation);
        return std::move(*this);
    }
    Column&& MaxLength(int length) &&
    {
        MaxStringLength = length;
        return std::move(*this);
    }

    bool Has(ColumnFlags flags) const { return (_flags & flags) == flags; }
    /// Those of the flags first, then the others.
    std::vector<IndexedAttribute> AllIndices() const;
    std::string Declaration(bool datesAsTicks) const;
    SqlValue GetValue(const MappedRow& row) const { return _get(row); }
    /// Sets the field from a value as SQLite gave it, silently, as a query does.
    void SetValue(MappedRow& row, const SqlValue& value) const { _set(row, value); }
    bool HoldsDate() const { return _type == Type::Date; }
    bool HoldsBytes() const { return _type == Type::Bytes; }
    void Fill(MappedRow& row, const Statement& statement, int index) const { _read(row, statement, index); }
    /// Like Fill, but a property announces the change, as an assignment in the game does.
    void Restore(MappedRow& row, const Statement& statement, int index) const { _restore(row, statement, index); }

    template <class Row, class Field> bool Holds(Field Row::* field) const
    {
        const auto* own = std::any_cast<Field Row::*>(&_field);
        return own && *own == field;
    }

private:
    enum class Type { Integer, BigInteger, Real, Text, Date, Bytes };

    template <class T> static constexpr bool IsOptional = requires(T value) { value.has_value(); };

    template <class T> static constexpr Type TypeOf()
    {
        if constexpr (NotifyingField<T>)
            return TypeOf<std::remove_cvref_t<decltype(std::declval<T&>().Get())>>();
        else if constexpr (IsOptional<T>)
            return TypeOf<typename T::value_type>();
        else if constexpr (std::same_as<T, std::string>)
            return Type::Text;
        else if constexpr (std::same_as<T, DateTime>)
            return Type::Date;
        else if constexpr (std::same_as<T, Blob>)
            return Type::Bytes;
        else if constexpr (std::floating_point<T>)
            return Type::Real;
        else
            return sizeof(T) == 8 || std::same_as<T, uint32_t> ? Type::BigInteger : Type::Integer;
    }

    template <class T> static void Read(T& field, const Statement& statement, int index)
    {
        if constexpr (NotifyingField<T>) {
            auto value = field.Get();
            Read(value, statement, index);
            field.SetSilently(std::move(value));
        } else if constexpr (IsOptional<T>) {
            if (!statement.IsNull(index))
                Read(field.emplace(), statement, index);
        } else if constexpr (std::same_as<T, std::string>) {
            field = statement.Text(index);
        } else if constexpr (std::same_as<T, DateTime>) {
            // NULL, or a text that is neither ticks nor a date, leaves the field as the row was made.
            if (const auto date = statement.Cell(index).TryAsDateTime())
                field = *date;
        } else if constexpr (std::same_as<T, Blob>) {
            field = statement.Bytes(index);
        } else if constexpr (std::same_as<T, bool>) {
            field = statement.Long(index) == 1;
        } else if constexpr (std::floating_point<T>) {
            field = static_cast<T>(statement.Double(index));
        } else {
            field = static_cast<T>(statement.Long(index));
        }
    }

    template <class T> static void Assign(T& field, const SqlValue& value)
    {
        if constexpr (NotifyingField<T>) {
            auto plain = field.Get();
            Assign(plain, value);
            field.SetSilently(std::move(plain));
        } else if constexpr (IsOptional<T>) {
            if (!value.IsNull())
                Assign(field.emplace(), value);
        } else if constexpr (std::same_as<T, Blob>) {
            if (const auto* bytes = std::get_if<Blob>(&value.Get()))
                field = *bytes;
        } else {
            field = value.As<T>();
        }
    }
    template <class T> static SqlValue Write(const T& field)
    {
        if constexpr (NotifyingField<T>)
            return field.Get();
        else
            return field;
    }

    ColumnFlags _flags;
    Type _type;
    std::any _field;
    std::function<void(MappedRow&, const Statement&, int)> _read;
    std::function<void(MappedRow&, const Statement&, int)> _restore;
    std::function<SqlValue(const MappedRow&)> _get;
    std::function<void(MappedRow&, const SqlValue&)> _set;
};

/// A table's name and columns, and the statements that follow from them. It never changes once made.
class TableMapping {
public:
    TableMapping(std::string tableName, std::vector<Column> columns);
    TableMapping(const TableMapping&) = delete;
    TableMapping& operator=(const TableMapping&) = delete;

    const std::string& TableName() const { return _tableName; }
    const std::vector<Column>& Columns() const { return _columns; }
    /// Null for a table without a primary key.
    const Column* PK() const { return _key; }
    bool HasAutoIncPK() const { return _key && _key->Has(AutoKey); }
    /// Null when no column has exactly that name.
    const Column* FindColumn(std::string_view name) const;

    template <class Row, class Field> const Column& ColumnOf(Field Row::* field) const
    {
        for (const Column& column : _columns) {
            if (column.Holds(field))
                return column;
        }
        FailUnmappedField();
    }

    std::string CreateSql(bool datesAsTicks) const;
    std::vector<std::string> IndexSql() const;
    std::string GetByPrimaryKeySql() const;
    /// `extra` stands between "insert" and "into".
    std::string InsertSql(std::string_view extra) const;
    /// These two throw for a table without a primary key.
    const std::string& UpdateSql() const;
    std::string DeleteSql() const;

    SqlValues InsertValues(const MappedRow& row) const;
    SqlValues UpdateValues(const MappedRow& row) const;

private:
    [[noreturn]] void FailUnmappedField() const;
    void RequireKey(std::string_view action) const;

    std::string _tableName;
    std::vector<Column> _columns;
    const Column* _key = nullptr;
    std::string _insertTail;
    std::string _updateSql;
};

}
