#pragma once

#include "foundation/zip/RareDedoziri.h"
#include "runtime/Error.h"
#include "runtime/io/Stream.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vessa::IO::Compression::RareDedoziri {

/// The inflater stopped on data that it cannot read. The message is the line that went to the error hook.
class InflateUnsupportedException : public FormatError {
public:
    using FormatError::FormatError;
};

/// One inflater state, destroyed once, by Dispose or else by the destructor.
class InflaterInputStreamState {
public:
    InflaterInputStreamState(FillInputBufferCallback fill, int in_size, OutputBufferReadyCallback output, int out_size,
                             void* object_handle, bool rawStream, LogCallback log);
    InflaterInputStreamState(const InflaterInputStreamState&) = delete;
    InflaterInputStreamState& operator=(const InflaterInputStreamState&) = delete;
    ~InflaterInputStreamState() { Dispose(); }

    /// Failed once disposed, or when the inflater refused to make a state.
    RareDedoziriStatus Step();
    void Dispose();

private:
    InflateState* state = nullptr;
    bool disposed = false;
};

/// The inflated bytes of `inputLength` compressed bytes of a base stream, read forward only. The base is read from
/// where it stands, never beyond those bytes, and is left open. More inflated bytes than `outputLength` fail the read:
/// the length that the archive stated is the ceiling of what an entry may unpack to.
class InflaterInputStream : public Stream {
public:
    static constexpr int InputBufferSize = 32768;
    static constexpr int InflatedBufferSize = 32768;

    using Hook = std::function<void(const std::string& className, const std::string& message,
                                    const std::vector<std::string>& arguments)>;
    /// Empty unless a host sets them; the game does not.
    static inline Hook TraceFunction;
    static inline Hook WarningFunction;
    static inline Hook ErrorFunction;

    /// The base must outlive the stream.
    InflaterInputStream(Stream& baseStream, int64_t inputLength, int64_t outputLength, bool rawStream, bool logging);
    /// Keeps the base alive as long as the stream.
    InflaterInputStream(std::shared_ptr<Stream> baseStream, int64_t inputLength, int64_t outputLength, bool rawStream,
                        bool logging);
    ~InflaterInputStream() override { Close(); }

    bool CanRead() const { return true; }
    bool CanSeek() const override { return false; }
    bool CanWrite() const { return false; }
    int64_t Length() const override { return outputLength; }
    int64_t Position() const override { return outputPosition; }
    void Flush() override { baseStream.Flush(); }

    /// Fewer bytes than asked only at the end of the data. Damaged or cut-off data, and data that unpacks beyond
    /// Length, throw InflateUnsupportedException, and the stream stays at its end.
    size_t Read(std::span<uint8_t> buffer) override;

    /// These throw NotSupportedError.
    void SetPosition(int64_t position) override;
    void SetLength(int64_t length) override;
    void Write(ByteSpan bytes) override;

    /// Destroys the inflater's state; the base stays open.
    void Close() override;

private:
    void StartInflate();
    void InflateUntilBytesArrive();
    bool FillInputChunk(uint8_t* publicBuffer, int bytesToFill, int& bytesAvailable, bool& hasMoreInput);
    bool FillInflatedChunk(const uint8_t* publicBuffer, int bytesAvailable);

    static bool FillInputBufferCallback(uint8_t* publicBuffer, int bytesToFill, void* objectHandle, int& bytesAvailable,
                                        bool& hasMoreInput);
    static bool OutputBufferReadyCallback(const uint8_t* publicBuffer, int bytesAvailable, void* objectHandle);
    static void LogCallback(const char* message, void* objectHandle);

    std::shared_ptr<Stream> keptBaseStream;
    Stream& baseStream;
    int64_t inputLength;
    int64_t outputLength;
    bool rawStream;
    bool logging;
    int64_t inputPosition = 0;
    int64_t outputPosition = 0;
    /// Every byte the inflater handed over, read or not: held to outputLength.
    int64_t inflatedTotal = 0;
    bool disposed = false;

    std::vector<uint8_t> InputBuffer;
    std::vector<uint8_t> InflatedBuffer;
    int inflatedPosition = 0;
    int inflatedBytesAvailable = 0;
    bool inflateEnded = false;
    std::unique_ptr<InflaterInputStreamState> inflateState;
    void* objectHandle = nullptr;
};

}
