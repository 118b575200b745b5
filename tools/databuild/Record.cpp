/*
 * Reads the cells of a sheet's current line by column header and turns them into numbers, dates,
 * vectors and names, with a FormatError for text that does not fit. Cell does the lookup, and on
 * the way it tells the log which column is being read and remembers the header. MissingColumns and
 * UnreadColumns compare those remembered headers with the sheet's own, so they are complete only
 * after the importer has asked for its columns.
 */
#include "databuild/Record.h"

#include "runtime/Collections.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace Korrin::CSVImporters {

namespace {

/// The number readers take any comma for a thousands comma, so a decimal comma, "2,5", would read as 25. A sheet's
/// comma must stand before exactly three digits of the whole part.
void RefuseStrayCommas(const std::string& text)
{
    const std::string number = Strings::Trim(text);
    if (number.find(',') == number.npos)
        return;
    // Only the part before the point or exponent is split into groups. "1,250.5" gives "1" and
    // "250" and passes; "2,5" fails on its one-digit group, "1250,000" on its four-digit first
    // group, and "1.5,000" because a comma follows the point.
    const size_t end = number.find_first_of(".eE");
    const auto groups = Strings::Split(number.substr(0, end), ',');
    const auto digits = [](const std::string& group) {
        return std::ranges::all_of(group, [](char digit) { return std::isdigit(digit) != 0; });
    };
    const std::string first = Strings::TrimStart(groups.front(), "+-");
    const bool grouped = (end == number.npos || number.find(',', end) == number.npos) && !first.empty() &&
                         first.size() <= 3 && digits(first) &&
                         std::all_of(groups.begin() + 1, groups.end(),
                                     [&](const std::string& group) { return group.size() == 3 && digits(group); });
    if (!grouped)
        throw FormatError("\"{}\" is not a number: a comma may only group thousands, as in 1,250, and a decimal "
                          "point is written \".\"",
                          number);
}

float ToFloat(const std::string& text)
{
    RefuseStrayCommas(text);
    if (const auto number = TryParseFloat(text))
        return *number;
    throw FormatError("ParseFloat failed: {}", text);
}

}

void Record::Read(std::initializer_list<Column> columns) const
{
    for (const Column& column : columns)
        Read(column);
}

void Record::Read(const Column& column) const
{
    // The type of the target field picks the reader. An empty cell is 0 for an int and false for a
    // bool, while a double insists on a filled cell. A bool is true only above zero, so -1 reads
    // as false.
    std::visit(
        [&]<class T>(T* field) {
            if constexpr (std::is_same_v<T, int>)
                *field = Int(column.Header);
            else if constexpr (std::is_same_v<T, bool>)
                *field = Int(column.Header) > 0;
            else if constexpr (std::is_same_v<T, float>)
                *field = Float(column.Header);
            else if constexpr (std::is_same_v<T, double>) {
                const std::string text = Required(column.Header);
                RefuseStrayCommas(text);
                *field = ParseDouble(text);
            } else if constexpr (std::is_same_v<T, DateTime>)
                *field = Date(column.Header);
            else
                *field = Text(column.Header);
        },
        column.Field);
}

void Record::ReadFormulas(std::initializer_list<Column> columns) const
{
    constexpr std::array<std::string_view, 2> markers{"#N/A", "#REF!"};
    for (const Column& column : columns) {
        const std::string text = Text(column.Header);
        const auto marker = FirstOrDefault(markers, [&](auto known) { return Strings::Contains(text, known); });
        // A text field takes the cell as it stands, marker included. Other fields cannot parse a
        // marker, so they are reset to their type's default with a warning instead of failing the
        // line.
        if (marker.empty() || std::holds_alternative<std::string*>(column.Field)) {
            Read(column);
        } else {
            _log.Warning("you may want to check there is {} in the balancing", marker);
            std::visit([](auto* field) { *field = {}; }, column.Field);
        }
    }
}

void Record::ReadLeniently(std::initializer_list<std::pair<std::string_view, int&>> columns,
                           const std::function<void(std::string_view)>& complain) const
{
    for (const auto& [header, field] : columns) {
        const auto number = PlainInt(header);
        // The field is already 0 when complain runs, so a callback that returns normally leaves a
        // defined value behind.
        field = number.value_or(0);
        if (!number)
            complain(header);
    }
}

Record::Record(const CsvReader& reader, BuildLog& log) : _reader(reader), _log(log)
{
    // When a header occurs twice, try_emplace keeps the first column, and the second cannot be
    // reached by name.
    for (size_t column = 0; column < reader.Headers().size(); ++column)
        _columns.try_emplace(reader.Headers().at(column), column);
}

OptionalText Record::Cell(std::string_view header) const
{
    // Noted before the lookup, so that the log already holds the right column if the cell then
    // turns out to be absent or malformed.
    _log.Reading.Column = header;
    if (!_asked.contains(header))
        _asked.emplace(header);
    const auto column = _columns.find(header);
    // A line may have fewer cells than the header row; a column beyond its end counts as an empty
    // cell.
    return column != _columns.end() && column->second < _reader.Cells().size() ? _reader.Cells().at(column->second)
                                                                               : OptionalText();
}

// Counts headers as asked for without reading them: they are reported when the sheet lacks them,
// and no longer listed as unread when it has them.
void Record::Declare(const std::vector<std::string>& headers) const
{
    _asked.insert(headers.begin(), headers.end());
}

std::vector<std::string> Record::MissingColumns() const
{
    std::vector<std::string> missing;
    std::ranges::copy_if(_asked, std::back_inserter(missing),
                         [this](const std::string& header) { return !_columns.contains(header); });
    return missing;
}

// Compares letters and digits only, without case. An equal name wins at once; otherwise the
// longest header that ends the wanted name does. For "Item Brand Id", "Brand_ID" beats "Id", as
// "brandid" is longer than "id". The answer is empty when nothing fits.
std::string Record::HeaderLike(std::string_view column) const
{
    const auto letters = [](std::string_view name) {
        std::string kept;
        for (const char letter : name)
            if (std::isalnum(static_cast<unsigned char>(letter)) != 0)
                kept += static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        return kept;
    };
    const std::string wanted = letters(column);
    std::string best;
    for (const std::string& header : _reader.Headers()) {
        const std::string name = letters(header);
        if (name == wanted)
            return header;
        if (!name.empty() && wanted.ends_with(name) && name.size() > letters(best).size())
            best = header;
    }
    return best;
}

std::vector<std::string> Record::UnreadColumns() const
{
    std::vector<std::string> unread;
    for (const std::string& header : _reader.Headers())
        if (!Strings::Trim(header).empty() && !_asked.contains(header))
            unread.push_back(header);
    return unread;
}

std::string Record::Required(std::string_view header) const
{
    if (const OptionalText cell = Cell(header))
        return *cell;
    throw FormatError("The cell is empty");
}

bool Record::IsYes(std::string_view header) const
{
    return Strings::EqualsIgnoreCase(Text(header), "Y");
}

int Record::Int(std::string_view header) const
{
    const std::string text = Text(header);
    RefuseStrayCommas(text);
    // An empty cell is a valid 0 here, not a failure: the 0 becomes a filled optional and is
    // returned.
    if (const auto number = text.empty() ? 0 : TryParseGroupedInt(text))
        return *number;
    throw FormatError("ParseInt failed: {}", text);
}

int Record::IntOrWarn(std::string_view header) const
{
    try {
        return Int(header);
    } catch (const FormatError& error) {
        _log.Warning("{}", error.Message());
        return 0;
    }
}

std::optional<int> Record::PlainInt(std::string_view header) const
{
    return TryParseInt(Text(header));
}

float Record::Float(std::string_view header) const
{
    return ToFloat(Text(header));
}

float Record::FloatOrZero(std::string_view header) const
{
    return Text(header).empty() ? 0 : Float(header);
}

DateTime Record::Date(std::string_view header) const
{
    const std::string text = Text(header);
    return text.empty() ? DateTime() : DateTime::Parse(text);
}

void Record::ReadVector(std::string_view header, float& x, float& y, float& z, std::optional<Vector3> fallback) const
{
    const std::string text = Text(header);
    // The fallback covers an empty cell only; text that is not three numbers throws even when a
    // fallback is given.
    if (text.empty() && fallback) {
        std::tie(x, y, z) = std::tuple(fallback->X, fallback->Y, fallback->Z);
        return;
    }
    const auto parts = Strings::Split(text, ',');
    if (parts.size() < 3)
        throw FormatError("\"{}\" is not three numbers", text);
    // The three parts are parsed before any is assigned, so a bad one leaves x, y and z untouched.
    // Parts after the third are ignored.
    std::tie(x, y, z) = std::tuple(ToFloat(parts.at(0)), ToFloat(parts.at(1)), ToFloat(parts.at(2)));
}

std::string Record::BundleName(std::string_view header) const
{
    auto name = BundleNameOrNone(header);
    if (!name)
        throw FormatError("\"{}\" names no bundle", Text(header));
    return std::move(*name);
}

std::optional<std::string> Record::BundleNameOrNone(std::string_view header) const
{
    // Joins the first and last parts of the path and drops those between:
    // "Project/AssetBundles/shoes/red/boot" becomes "shoes.boot". Paths that differ only in the
    // middle therefore get the same name.
    const auto parts = Strings::Split(Strings::Replace(Text(header), "Project/AssetBundles/", ""), '/');
    if (parts.size() < 2)
        return std::nullopt;
    return parts.front() + "." + parts.back();
}

std::string Record::UnlockType(std::string_view header) const
{
    static const std::map<std::string, std::string> types{
        {"product", "item"},         {"look", "item"}, {"furniture", "furniture"},  {"wallpaper", "wallpaper"},
        {"floortile", "floor_tile"}, {"pose", "pose"}, {"expression", "expression"}};
    // Case and outer spaces do not matter, so " FloorTile" gives "floor_tile". An unknown word
    // gives "none", but an empty cell throws in Required.
    const auto type = types.find(Strings::ToLower(Strings::Trim(Required(header))));
    return type == types.end() ? "none" : type->second;
}

}
