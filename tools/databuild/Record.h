#pragma once

#include "databuild/BuildLog.h"
#include "engine/math/Vector3.h"
#include "runtime/formats/Csv.h"
#include "runtime/time/DateTime.h"

#include <set>
#include <unordered_map>
#include <variant>

namespace Korrin::CSVImporters {

/// The line of a sheet that is being read, and the ways of reading its cells. A column that the sheet lacks reads
/// as absent; a cell that does not convert throws FormatError.
class Record {
public:
    /// A column and the field that it fills. A flag is set by a number above 0; an empty cell gives 0, nothing or no
    /// date, but is an error for a real number.
    struct Column {
        template <class T> Column(std::string_view header, T& field) : Header(header), Field(&field) {}

        std::string_view Header;
        std::variant<int*, bool*, float*, double*, std::string*, DateTime*> Field;
    };

    /// The reader's header line is read once: a line's cells are then found by their column's place.
    Record(const CsvReader& reader, BuildLog& log);

    void Read(std::initializer_list<Column> columns) const;
    /// The same, but a spreadsheet's "#N/A" or "#REF!" in a number, flag or date is a warning and reads as empty;
    /// a text keeps it.
    void ReadFormulas(std::initializer_list<Column> columns) const;
    /// For columns of plain integers, without thousands commas; a cell that is none gives 0 after `complain`.
    void ReadLeniently(std::initializer_list<std::pair<std::string_view, int&>> columns,
                       const std::function<void(std::string_view header)>& complain) const;

    int Line() const { return _reader.Line(); }
    /// The headers that were asked for and that the sheet lacks, and the sheet's headers that nothing asked for, in
    /// the sheet's order.
    std::vector<std::string> MissingColumns() const;
    std::vector<std::string> UnreadColumns() const;
    const std::set<std::string, std::less<>>& AskedColumns() const { return _asked; }
    /// Counts the columns as asked for, as a line that reads them would: for the columns that only some lines read,
    /// so that a sheet whose lines all pass them by is not taken for one with unknown headers.
    void Declare(const std::vector<std::string>& headers) const;
    /// The sheet's header that a database column such as "user_level" stands for: the same letters, or the longest
    /// that ends it ("Level"); empty when there is none.
    std::string HeaderLike(std::string_view column) const;
    OptionalText Cell(std::string_view header) const;
    bool HasColumn(std::string_view header) const { return _columns.contains(header); }
    /// Empty for an absent cell.
    std::string Text(std::string_view header) const { return Cell(header).OrEmpty(); }
    /// Throws for an absent cell.
    std::string Required(std::string_view header) const;
    /// "Y", in either case.
    bool IsYes(std::string_view header) const;

    int Int(std::string_view header) const;
    /// Warns where Int throws, and gives 0.
    int IntOrWarn(std::string_view header) const;
    /// None for an empty cell, and for one with thousands commas.
    std::optional<int> PlainInt(std::string_view header) const;
    float Float(std::string_view header) const;
    float FloatOrZero(std::string_view header) const;
    DateTime Date(std::string_view header) const;
    /// "x,y,z". An empty cell gives the fallback, or throws when there is none.
    void ReadVector(std::string_view header, float& x, float& y, float& z, std::optional<Vector3> fallback = {}) const;
    /// "Project/AssetBundles/A/.../B" gives "A.B". A path with no folder names no bundle, and throws.
    std::string BundleName(std::string_view header) const;
    /// None where BundleName throws.
    std::optional<std::string> BundleNameOrNone(std::string_view header) const;
    /// The game's name for "Product", "Look", "FloorTile" and the like; "none" for what cannot be unlocked.
    std::string UnlockType(std::string_view header) const;

private:
    void Read(const Column& column) const;

    struct Hash : std::hash<std::string_view> {
        using is_transparent = void;
    };

    const CsvReader& _reader;
    BuildLog& _log;
    /// Each header's first column.
    std::unordered_map<std::string, size_t, Hash, std::equal_to<>> _columns;
    mutable std::set<std::string, std::less<>> _asked;
};

}
