/*
 * Compresses a whole buffer in one deflate call, and decompresses bytes or a stream through the
 * same InflateStream path.
 */
#include "runtime/formats/Gzip.h"

#include "runtime/Error.h"
#include "runtime/formats/InflateStream.h"
#include "runtime/io/MemoryStream.h"

#define ZLIB_CONST
#include <zlib.h>

Bytes Gzip::Compress(ByteSpan bytes)
{
    // Adding 16 makes zlib write a gzip header and trailer instead of its own.
    constexpr int GzipWindowBits = MAX_WBITS + 16;
    constexpr int MemoryLevel = 8;
    z_stream zlib{};
    if (deflateInit2(&zlib, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GzipWindowBits, MemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();

    Bytes compressed(deflateBound(&zlib, bytes.size()));
    zlib.next_in = bytes.data();
    zlib.avail_in = static_cast<uInt>(bytes.size());
    zlib.next_out = compressed.data();
    zlib.avail_out = static_cast<uInt>(compressed.size());
    // zlib's counts are uInt, so a larger size is cut above; comparing total_in with the full size
    // catches that.
    const bool isWhole = deflate(&zlib, Z_FINISH) == Z_STREAM_END && zlib.total_in == bytes.size();
    compressed.resize(zlib.total_out);
    // Runs before the throw, so the state is freed either way.
    deflateEnd(&zlib);
    if (!isWhole)
        throw ArgumentError("Too much data to compress at once");
    return compressed;
}

Bytes Gzip::Decompress(ByteSpan compressed)
{
    MemoryStream stream(Bytes(compressed.begin(), compressed.end()));
    return Decompress(stream);
}

Bytes Gzip::Decompress(Stream& compressed)
{
    return InflateStream(compressed, Inflater::Wrapper::Gzip).ReadToEnd();
}
