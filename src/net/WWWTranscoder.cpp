/*
 * Turns bytes into printable ASCII and back for two encodings that differ only in their tables.
 * The four public functions pass Url or QuotedPrintable to the shared Encode and Decode. Each
 * table also forbids its own escape and blank signs, so that such a sign in the input is escaped
 * and decoding restores it.
 */
#include "net/WWWTranscoder.h"

#include <algorithm>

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

// With Url, "a b+c" becomes "a+b%2bc": the blank turns into the sign for it, and the real plus is
// escaped.
std::string Encode(std::string_view bytes, const Encoding& encoding)
{
    std::string text;
    // Unsigned, so that bytes from 128 up give table indexes of 8 to 15 instead of negative ones.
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

/// A character that is no digit counts by its own code, so a letter past F or any printable sign gives '?'; the
/// control characters below 16 count as the digits of their codes.
char Hex2Byte(std::string_view digits)
{
    int byte = 0;
    for (const unsigned char digit : digits) {
        const int value = digit >= '0' && digit <= '9'   ? digit - '0'
                          : digit >= 'A' && digit <= 'K' ? digit - 55
                          : digit >= 'a' && digit <= 'f' ? digit - 'a' + 10
                                                         : digit;
        if (value > 15)
            return '?';
        // "4a" runs 4, then 4 * 16 + 10 = 74, which is 'J'.
        byte = byte * 16 + value;
    }
    return static_cast<char>(byte);
}

std::string Decode(std::string_view text, const Encoding& encoding)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two more characters. One cut off at the end, as in "%4", is copied as it
        // stands, while "%zz" is consumed whole and gives '?'.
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

// The blank counts as printable, tabs and line breaks do not, and empty input passes.
bool SevenBitClean(std::string_view bytes)
{
    return std::ranges::all_of(bytes, IsPrintable);
}

}
