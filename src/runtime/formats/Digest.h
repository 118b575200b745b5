#pragma once

#include "runtime/Bytes.h"

#include <string>
#include <string_view>

class Stream;

/// Digests as raw bytes; `Hex::Encode(Digest::Md5(AsBytes(text)))` gives the usual text.
namespace Digest {

Bytes Md5(ByteSpan bytes);
/// Of the rest of the stream, read so many bytes at a time.
Bytes Md5(Stream& stream, size_t bufferSize = 64 * 1024);
Bytes Sha256(ByteSpan bytes);
Bytes Sha256(Stream& stream);
/// A slow salted digest of a secret (PBKDF2 with HMAC-SHA256): what is kept of a password in its place.
Bytes SlowSha256(std::string_view secret, ByteSpan salt, int rounds, size_t length = 32);

/// Bytes that nobody can guess, whatever the seed of Random.
Bytes SecureRandomBytes(size_t count);
/// As many characters of the alphabet, drawn from such bytes: a name or a boundary that nobody can guess.
std::string SecureRandomText(std::string_view alphabet, size_t count);

} // namespace Digest
