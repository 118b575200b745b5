/*
 * Fills social records from JSON text and undoes the escaping of their values. InsertJsonData
 * parses the text and hands the table to the record's own InsertHashData.
 */
#include "social/LambdaJsonConverter.h"

#include "runtime/formats/Encodings.h"
#include "runtime/formats/Json.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

bool LambdaJsonConverter::InsertJsonData(std::string_view json)
{
    const auto table = Json::TryParse(json);
    // An empty table counts as no data, so the record keeps what it held.
    if (!table || !table->IsTable() || table->Count() == 0)
        return false;
    InsertHashData(*table);
    return true;
}

std::string LambdaJsonConverter::GetHashData(const Json& table, std::string_view key)
{
    // References are decoded first, so one that spells a percent sign still counts in the second
    // step: "&#x25;41" becomes "%41", then "A".
    return PercentEncoding::Decode(DecodeHtmlChars(table[key].ToString()));
}

std::string LambdaJsonConverter::DecodeHtmlChars(std::string_view source)
{
    // A reference is one UTF-16 unit, so two in a row can make one character.
    const auto pieces = Strings::Split(source, "&#x");
    std::u16string units = Strings::ToUtf16(pieces.front());
    // The first piece precedes any reference. For "A&#x42;C" the other piece is "42;C", which adds
    // the unit 0x42 and then "C".
    for (std::string_view piece : std::span(pieces).subspan(1)) {
        const std::size_t end = piece.find(';');
        if (const auto code = end == piece.npos ? std::nullopt : TryParseHex(piece.substr(0, end))) {
            units += static_cast<char16_t>(*code);
            piece.remove_prefix(end + 1);
        }
        units += Strings::ToUtf16(piece);
    }
    return Strings::FromUtf16(units);
}
