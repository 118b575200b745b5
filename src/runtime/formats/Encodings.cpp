/*
 * Converts bytes to and from Base64, hexadecimal and percent-escaped text. Hex and percent
 * decoding share ReadHexPair but treat a bad pair differently: Hex::Decode throws, while
 * PercentEncoding::Decode keeps the text.
 */
#include "runtime/formats/Encodings.h"

#include "runtime/Error.h"

#include <charconv>
#include <openssl/evp.h>
#include <optional>

namespace {

std::optional<uint8_t> ReadHexPair(std::string_view text)
{
    uint8_t byte = 0;
    // from_chars stops at the first character that is no digit, so "4g" ends one short and is
    // refused.
    if (text.size() < 2 || std::from_chars(text.data(), text.data() + 2, byte, 16).ptr != text.data() + 2)
        return std::nullopt;
    return byte;
}

bool IsUnreserved(char character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') || std::string_view("-._~").find(character) != std::string_view::npos;
}

}

std::string Base64::Encode(ByteSpan bytes)
{
    // Each started group of 3 bytes takes 4 characters, and EVP_EncodeBlock adds a terminating
    // zero: 4 bytes need 9, and the resize keeps 8.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(reinterpret_cast<uint8_t*>(text.data()), bytes.data(), static_cast<int>(bytes.size())));
    return text;
}

Bytes Base64::Decode(std::string_view text)
{
    std::string packed(text);
    std::erase_if(packed, [](char character) { return character == ' ' || (character >= '\t' && character <= '\r'); });
    // When nothing but "=" is left, npos + 1 wraps to 0 digits.
    const size_t digits = packed.find_last_not_of('=') + 1;
    const size_t padding = packed.size() - digits;
    Bytes bytes(packed.size() / 4 * 3);
    // An "=" before the last digit is refused. EVP_DecodeBlock counts padding as zero bytes, so
    // "TWE=" yields 3, and the resize below drops 1.
    if (packed.size() % 4 != 0 || padding > 2 || packed.find('=') < digits ||
        EVP_DecodeBlock(bytes.data(), AsBytes(packed).data(), static_cast<int>(packed.size())) != std::ssize(bytes))
        throw FormatError("The text is not Base64");
    bytes.resize(bytes.size() - padding);
    return bytes;
}

std::string Hex::Encode(ByteSpan bytes, Case letterCase)
{
    const std::string_view digits = letterCase == Case::Lower ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string text;
    for (const uint8_t byte : bytes)
        text += {digits[byte >> 4], digits[byte & 0xf]};
    return text;
}

Bytes Hex::Decode(std::string_view text)
{
    Bytes bytes;
    // An odd length leaves a single character, which ReadHexPair refuses before two could be
    // removed.
    for (; !text.empty(); text.remove_prefix(2)) {
        const auto byte = ReadHexPair(text);
        if (!byte)
            throw FormatError("The text is not hexadecimal");
        bytes.push_back(*byte);
    }
    return bytes;
}

std::string PercentEncoding::Encode(std::string_view text)
{
    std::string encoded;
    for (const char character : text) {
        if (IsUnreserved(character))
            encoded += character;
        else
            encoded += fmt::format("%{:02X}", static_cast<uint8_t>(character));
    }
    return encoded;
}

std::string PercentEncoding::Decode(std::string_view text)
{
    std::string decoded;
    while (!text.empty()) {
        // Decoded output is not read again, so "%2541" gives "%41". After a malformed escape only
        // the "%" is passed, so "%%41" gives "%A".
        const auto byte = text.front() == '%' ? ReadHexPair(text.substr(1)) : std::nullopt;
        decoded += byte ? static_cast<char>(*byte) : text.front();
        text.remove_prefix(byte ? 3 : 1);
    }
    return decoded;
}
