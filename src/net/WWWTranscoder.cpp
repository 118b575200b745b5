#include "net/WWWTranscoder.h"

#include <algorithm>
#include <charconv>

namespace Vessa::Net::WWWTranscoder {
namespace {
struct Encoding {
    char Escape;
    char Space;
    std::string_view Forbidden;
    std::string_view HexDigits;
};

constexpr Encoding Url{'%', '+', "@&;:<>=?\"'/\\!#%+$,{}|^[]`", "0123456789abcdef"};
constexpr Encoding QuotedPrintable{'=', '_', "&;=?\"'%+_", "0123456789ABCDEF"};

bool IsPrintable(unsigned char byte)
{
    return byte >= 32 && byte <= 126;
}

std::string Encode(std::string_view bytes, const Encoding& encoding)
{
    std::string text;
    for (unsigned char byte : bytes) {
        if (byte == ' ')
            text += encoding.Space;
        else if (!IsPrintable(byte) || encoding.Forbidden.find(byte) != std::string_view::npos)
            text += {encoding.Escape, encoding.HexDigits[byte / 16], encoding.HexDigits[byte % 16]};
        else
            text += byte;
    }
    return text;
}

char Hex2Byte(std::string_view digits)
{
    unsigned char byte = 0;
    return std::from_chars(digits.begin(), digits.end(), byte, 16).ptr == digits.end() ? byte : '?';
}

std::string Decode(std::string_view text, const Encoding& encoding)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == encoding.Escape && i + 2 < text.size()) {
            bytes += Hex2Byte(text.substr(i + 1, 2));
            i += 2;
        } else {
            bytes += text[i] == encoding.Space ? ' ' : text[i];
        }
    }
    return bytes;
}
}

std::string URLEncode(std::string_view bytes)
{
    return Encode(bytes, Url);
}

std::string URLDecode(std::string_view text)
{
    return Decode(text, Url);
}

std::string QPEncode(std::string_view bytes)
{
    return Encode(bytes, QuotedPrintable);
}

std::string QPDecode(std::string_view text)
{
    return Decode(text, QuotedPrintable);
}

bool SevenBitClean(std::string_view bytes)
{
    return std::ranges::all_of(bytes, IsPrintable);
}

}
