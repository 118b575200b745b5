/*
 * Wraps OpenSSL's digests, key derivation and random source, turning its failure codes into
 * exceptions through Check. Both forms of Of feed a DigestStream, in one write or buffer by
 * buffer, and then call Finish once.
 */
#include "runtime/formats/Digest.h"

#include "runtime/Error.h"
#include "runtime/io/Stream.h"

#include <algorithm>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace Digest {

namespace {

void Check(int result)
{
    // OpenSSL reports failure as 0 or, in some calls, as a negative number, so only 1 passes.
    if (result != 1)
        throw Error("The cryptography library failed");
}

/// Digests what is written to it.
class DigestStream : public Stream {
public:
    explicit DigestStream(const EVP_MD* kind) { Check(EVP_DigestInit(_context.get(), kind)); }

    void Write(ByteSpan bytes) override { Check(EVP_DigestUpdate(_context.get(), bytes.data(), bytes.size())); }

    Bytes Finish()
    {
        // The size is asked for first because EVP_DigestFinal clears the context. For the same
        // reason nothing can be written after Finish.
        Bytes digest(EVP_MD_CTX_get_size(_context.get()));
        Check(EVP_DigestFinal(_context.get(), digest.data(), nullptr));
        return digest;
    }

private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> _context{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

Bytes Of(ByteSpan bytes, const EVP_MD* kind)
{
    DigestStream digest(kind);
    digest.Write(bytes);
    return digest.Finish();
}

Bytes Of(Stream& stream, const EVP_MD* kind, size_t bufferSize = 64 * 1024)
{
    DigestStream digest(kind);
    // A buffer of no bytes could never receive data, so a size of 0 becomes 1.
    Bytes buffer(std::max<size_t>(bufferSize, 1));
    while (const size_t count = stream.Read(buffer))
        digest.Write({buffer.data(), count});
    return digest.Finish();
}

}

Bytes Md5(ByteSpan bytes)
{
    return Of(bytes, EVP_md5());
}

Bytes Md5(Stream& stream, size_t bufferSize)
{
    return Of(stream, EVP_md5(), bufferSize);
}

Bytes Sha256(ByteSpan bytes)
{
    return Of(bytes, EVP_sha256());
}

Bytes Sha256(Stream& stream)
{
    return Of(stream, EVP_sha256());
}

Bytes SlowSha256(std::string_view secret, ByteSpan salt, int rounds, size_t length)
{
    // The output length is fixed here and filled completely. The same secret gives the same digest
    // only with the same salt, rounds and length, so these must be known to compare against a kept
    // one.
    Bytes digest(length);
    Check(PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()), salt.data(), static_cast<int>(salt.size()),
                            rounds, EVP_sha256(), static_cast<int>(length), digest.data()));
    return digest;
}

Bytes SecureRandomBytes(size_t count)
{
    Bytes bytes(count);
    Check(RAND_bytes(bytes.data(), static_cast<int>(count)));
    return bytes;
}

std::string SecureRandomText(std::string_view alphabet, size_t count)
{
    std::string text;
    text.reserve(count);
    for (const std::uint8_t draw : SecureRandomBytes(count))
        text += alphabet[draw % alphabet.size()];
    return text;
}

}
