#pragma once

#include "runtime/Bytes.h"

#include <cstdint>
#include <string>

enum class SeekOrigin { Begin, Current, End };

/// A source or sink of bytes. What a kind of stream cannot do throws NotSupportedError. A stream is used by one thread
/// at a time.
class Stream {
public:
    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    virtual ~Stream() = default;

    /// Reads at most `buffer.size()` bytes and tells how many; 0 is the end of the stream.
    virtual size_t Read(std::span<uint8_t> buffer);
    virtual void Write(ByteSpan bytes);
    virtual void Flush() {}
    /// Releases what the stream holds before its destructor would. May be called twice.
    virtual void Close() {}

    virtual bool CanSeek() const { return false; }
    virtual int64_t Length() const;
    virtual void SetLength(int64_t length);
    virtual int64_t Position() const;
    virtual void SetPosition(int64_t position);
    /// Through SetPosition, unless the kind of stream moves otherwise.
    virtual int64_t Seek(int64_t offset, SeekOrigin origin);

    /// The next byte, or -1 at the end.
    int ReadByte();
    /// Fills the whole buffer; throws FileError when the stream ends first.
    void ReadExactly(std::span<uint8_t> buffer);
    /// The next `count` bytes, fewer only at the end. Safe to call with a count taken from untrusted data.
    Bytes ReadBytes(size_t count);
    Bytes ReadToEnd();
    /// The rest of the stream as UTF-8, without a byte-order mark.
    std::string ReadTextToEnd();

    void WriteByte(uint8_t byte) { Write({&byte, 1}); }
    void WriteText(std::string_view text) { Write(AsBytes(text)); }
    void CopyTo(Stream& target);
};
