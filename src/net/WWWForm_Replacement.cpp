#include "net/WWWForm_Replacement.h"

#include "net/WWWTranscoder.h"
#include "runtime/formats/Digest.h"
#include "runtime/text/Strings.h"

namespace Vessa::Net {
namespace {
std::string MakeBoundary()
{
    return Digest::SecureRandomText("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 40);
}

std::string Quoted(const std::string& name)
{
    const bool isPlain =
        WWWTranscoder::SevenBitClean(name) && !Strings::Contains(name, "=?") && !Strings::Contains(name, "\"");
    return '"' + (isPlain ? name : "=?utf-8?Q?" + WWWTranscoder::QPEncode(name) + "?=") + '"';
}
}

void WWWForm_Replacement::AddField(std::string name, std::string value)
{
    _fields.push_back({std::move(name), std::move(value), "text/plain; charset=\"utf-8\"", {}});
}

void WWWForm_Replacement::AddBinaryData(std::string name, ByteSpan contents, const OptionalText& fileName,
                                        const OptionalText& mimeType)
{
    if (_boundary.empty())
        _boundary = MakeBoundary();
    const bool isPng = contents.size() > 8 && AsText(contents).starts_with("\x89PNG\r\n\x1a\n");
    _fields.push_back({name, std::string(AsText(contents)),
                       mimeType.Or(isPng ? "image/png" : "application/octet-stream"),
                       fileName.Or(name + (isPng ? ".png" : ".dat"))});
}

std::string WWWForm_Replacement::ContentType() const
{
    return _boundary.empty() ? "application/x-www-form-urlencoded"
                             : "multipart/form-data; boundary=\"" + _boundary + '"';
}

Bytes WWWForm_Replacement::Data() const
{
    return ToBytes(_boundary.empty() ? UrlEncoded() : Multipart());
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
        body += fmt::format("\r\n--{}\r\nContent-Type: {}\r\nContent-disposition: form-data; name={}", _boundary,
                            field.Type, Quoted(field.Name));
        if (field.FileName)
            body += "; filename=" + Quoted(*field.FileName);
        body += "\r\n\r\n" + field.Value;
    }
    return body + "\r\n--" + _boundary + "--\r\n";
}

}
