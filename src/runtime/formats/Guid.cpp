/*
 * Draws sixteen random bytes and writes them as dashed hexadecimal text.
 */
#include "runtime/formats/Guid.h"

#include "runtime/formats/Digest.h"
#include "runtime/formats/Encodings.h"

std::string NewGuid()
{
    Bytes bytes = Digest::SecureRandomBytes(16);
    // The version and variant bits of RFC 4122.
    bytes.at(6) = (bytes.at(6) & 0x0f) | 0x40;
    bytes.at(8) = (bytes.at(8) & 0x3f) | 0x80;
    std::string text = Hex::Encode(bytes);
    // Going from the back keeps the remaining positions valid.
    for (const size_t position : {20, 16, 12, 8})
        text.insert(position, "-");
    return text;
}
