/*
 * Collects form fields in one list and renders them as the body of a POST. The first file sets a
 * flag that moves the whole form, earlier text fields included, from URL-encoded to multipart.
 * ContentType and Data both read that flag, so take them after the last field is added, or the
 * header may not match the body. The boundary is drawn once, in the constructor, so that header
 * and body name the same one.
 */
#include "net/WWWForm_Replacement.h"

#include "net/WWWTranscoder.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"

#include <random>

namespace Vessa::Net {
namespace {
/// Seeded by the clock: the boundary need only be unlikely in the body, not hard to guess.
std::string MakeBoundary()
{
    std::mt19937 random(static_cast<uint32_t>(Clock::Now().Ticks()));
    std::uniform_int_distribution<int> draw(48, 109);
    std::string boundary;
    for (int i = 0; i < 40; ++i) {
        const int value = draw(random);
        // Maps the 62 values onto three runs: 48 to 57 are the digits already, 58 to 83 move up by
        // 7 to 'A' to 'Z', and 84 to 109 by 13 to 'a' to 'z'. So 58 gives 65, 'A', and 84 gives
        // 97, 'a'.
        boundary += static_cast<char>(value < 58 ? value : value + 7 < 91 ? value + 7 : value + 13);
    }
    return boundary;
}

std::string Quoted(const std::string& name)
{
    // A quote would end the quoted name early, and "=?" would read as the start of an encoded
    // word, so either one forces the encoding: a"b becomes "=?utf-8?Q?a=22b?=".
    const bool isPlain =
        WWWTranscoder::SevenBitClean(name) && !Strings::Contains(name, "=?") && !Strings::Contains(name, "\"");
    return '"' + (isPlain ? name : "=?utf-8?Q?" + WWWTranscoder::QPEncode(name) + "?=") + '"';
}
}

WWWForm_Replacement::WWWForm_Replacement() : _boundary(MakeBoundary()) {}

void WWWForm_Replacement::AddField(std::string name, std::string value)
{
    _fields.push_back({std::move(name), std::move(value), "text/plain; charset=\"utf-8\"", {}});
}

void WWWForm_Replacement::AddBinaryData(std::string name, ByteSpan contents, const OptionalText& fileName,
                                        const OptionalText& mimeType)
{
    _containsFiles = true;
    // The signature is 8 bytes long, and contents of just those 8 bytes do not count as a PNG.
    const bool isPng = contents.size() > 8 && AsText(contents).starts_with("\x89PNG\r\n\x1a\n");
    // The name is copied, not moved, because the default file name is built from it further on in
    // the same list.
    _fields.push_back({name, std::string(AsText(contents)),
                       mimeType.Or(isPng ? "image/png" : "application/octet-stream"),
                       fileName.Or(name + (isPng ? ".png" : ".dat"))});
}

std::string WWWForm_Replacement::ContentType() const
{
    return _containsFiles ? "multipart/form-data; boundary=\"" + _boundary + '"' : "application/x-www-form-urlencoded";
}

Bytes WWWForm_Replacement::Data() const
{
    return ToBytes(_containsFiles ? Multipart() : UrlEncoded());
}

std::string WWWForm_Replacement::UrlEncoded() const
{
    std::vector<std::string> pairs;
    for (const Field& field : _fields)
        pairs.push_back(WWWTranscoder::URLEncode(field.Name) + "=" + WWWTranscoder::URLEncode(field.Value));
    return Strings::Join("&", pairs);
}

std::string WWWForm_Replacement::Multipart() const
{
    std::string body;
    for (const Field& field : _fields) {
        // The line break before the dashes belongs to the delimiter, not to the value before it,
        // so a file's bytes can go in unchanged.
        body += fmt::format("\r\n--{}\r\nContent-Type: {}\r\nContent-disposition: form-data; name={}", _boundary,
                            field.Type, Quoted(field.Name));
        if (field.FileName)
            body += "; filename=" + Quoted(*field.FileName);
        body += "\r\n\r\n" + field.Value;
    }
    return body + "\r\n--" + _boundary + "--\r\n";
}

}
