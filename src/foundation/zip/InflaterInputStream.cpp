/*
 * Turns an inflater that pushes its output through callbacks into a stream that is read on demand.
 * Read serves bytes from InflatedBuffer and, once that is empty, steps the inflater until a new
 * chunk or the end arrives. During those steps the static callbacks find the stream through the
 * object handle, fetch compressed input and store the inflated chunk. The state is made at the
 * first read that needs data and destroyed by Close.
 */
#include "foundation/zip/InflaterInputStream.h"

#include <algorithm>
#include <cstring>

namespace Vessa::IO::Compression::RareDedoziri {

InflaterInputStreamState::InflaterInputStreamState(FillInputBufferCallback fill, int in_size,
                                                   OutputBufferReadyCallback output, int out_size, void* object_handle,
                                                   bool rawStream, LogCallback log)
    : state(RareDedoziriWrapper::CreateState(fill, in_size, output, out_size, object_handle, rawStream, log))
{
}

RareDedoziriStatus InflaterInputStreamState::Step()
{
    // Covers a state that the wrapper did not make as well as one already destroyed, so no null
    // reaches the wrapper's Step.
    if (disposed || !state)
        return RareDedoziriStatus::Failed;
    return RareDedoziriWrapper::Step(state);
}

void InflaterInputStreamState::Dispose()
{
    // The destructor calls this again after an explicit Dispose; the flag makes the second call do
    // nothing.
    if (std::exchange(disposed, true))
        return;
    RareDedoziriWrapper::DestroyState(std::exchange(state, nullptr));
}

InflaterInputStream::InflaterInputStream(Stream& baseStream, int64_t inputLength, int64_t outputLength, bool rawStream,
                                         bool logging)
    : baseStream(baseStream), inputLength(inputLength), outputLength(outputLength), rawStream(rawStream),
      logging(logging)
{
}

InflaterInputStream::InflaterInputStream(std::shared_ptr<Stream> baseStream, int64_t inputLength, int64_t outputLength,
                                         bool rawStream, bool logging)
    : keptBaseStream(std::move(baseStream)), baseStream(*keptBaseStream), inputLength(inputLength),
      outputLength(outputLength), rawStream(rawStream), logging(logging)
{
}

size_t InflaterInputStream::Read(std::span<uint8_t> buffer)
{
    if (disposed)
        throw StateError("The inflating stream is closed");
    size_t sum = 0;
    while (sum < buffer.size()) {
        // Bytes at hand are served before the end is looked at, so a chunk that comes with the
        // final step is still read.
        if (inflatedBytesAvailable == 0) {
            if (inflateEnded)
                break;
            InflateUntilBytesArrive();
        }
        if (inflatedBytesAvailable > 0) {
            // What does not fit stays for the next read: 10000 bytes taken from a chunk of 32768
            // leave 22768, starting at position 10000.
            const auto count = std::min(buffer.size() - sum, static_cast<size_t>(inflatedBytesAvailable));
            std::memcpy(buffer.data() + sum, InflatedBuffer.data() + inflatedPosition, count);
            inflatedPosition += static_cast<int>(count);
            inflatedBytesAvailable -= static_cast<int>(count);
            outputPosition += static_cast<int64_t>(count);
            sum += count;
        }
    }
    return sum;
}

void InflaterInputStream::InflateUntilBytesArrive()
{
    // A step may bring no output, so one call can take several.
    while (inflatedBytesAvailable == 0 && !inflateEnded) {
        if (!inflateState)
            StartInflate();
        const RareDedoziriStatus status = inflateState->Step();
        if (status == RareDedoziriStatus::Done) {
            // Done ends the data, values below it are failures, and values above it mean that the
            // loop goes on.
            inflateEnded = true;
        } else if (status < RareDedoziriStatus::Done) {
            // Set before the throw, so that a later Read does not step the failed inflater again.
            inflateEnded = true;
            const std::string name = EnumName(status);
            if (ErrorFunction)
                ErrorFunction("InflaterInputStream", "EndInflate error: {0}", {name});
            throw InflateUnsupportedException("EndInflate error: {0}", name);
        }
    }
}

void InflaterInputStream::StartInflate()
{
    // Both buffers are sized here and not in the constructor, so a stream that is never read does
    // not fill them.
    InputBuffer.assign(InputBufferSize, 0);
    InflatedBuffer.assign(InflatedBufferSize, 0);
    inflateEnded = false;
    // The inflater gets this address back in its callbacks, so the stream must stay in place while
    // the state lives.
    objectHandle = this;
    inflateState = std::make_unique<InflaterInputStreamState>(
        &InflaterInputStream::FillInputBufferCallback, InputBufferSize, &InflaterInputStream::OutputBufferReadyCallback,
        InflatedBufferSize, objectHandle, rawStream, logging ? &InflaterInputStream::LogCallback : nullptr);
}

bool InflaterInputStream::FillInputChunk(uint8_t* publicBuffer, int bytesToFill, int& bytesAvailable,
                                         bool& hasMoreInput)
{
    if (disposed) {
        bytesAvailable = 0;
        hasMoreInput = false;
        return false;
    }
    // Stops at the end of the entry, so bytes that follow it in the base are left alone: with
    // 98304 of 100000 read, a request for 32768 is cut to 1696.
    const auto wanted = static_cast<size_t>(std::clamp<int64_t>(inputLength - inputPosition, 0, bytesToFill));
    const size_t count = baseStream.Read({InputBuffer.data(), std::min(wanted, InputBuffer.size())});
    inputPosition += static_cast<int64_t>(count);
    std::memcpy(publicBuffer, InputBuffer.data(), count);
    bytesAvailable = static_cast<int>(count);
    // Goes by the stated length, not by what the base gave: a base that ends early yields 0 bytes
    // with more still announced.
    hasMoreInput = inputPosition < inputLength;
    return true;
}

bool InflaterInputStream::FillInflatedChunk(const uint8_t* publicBuffer, int bytesAvailable)
{
    if (disposed)
        return false;
    if (bytesAvailable <= 0)
        return true;
    // More than the archive stated is damage, or a file made to fill the disk.
    if (inflatedTotal + bytesAvailable > outputLength || bytesAvailable > InflatedBufferSize)
        return false;
    // Counted on arrival, not on reading. With an outputLength of 50000, one chunk of 32768 passes
    // and a second is refused, as the total would be 65536.
    inflatedTotal += bytesAvailable;
    std::memcpy(InflatedBuffer.data(), publicBuffer, static_cast<size_t>(bytesAvailable));
    // A step starts only when the previous chunk has been read out, so the new one can begin at 0.
    inflatedPosition = 0;
    inflatedBytesAvailable = bytesAvailable;
    return true;
}

bool InflaterInputStream::FillInputBufferCallback(uint8_t* publicBuffer, int bytesToFill, void* objectHandle,
                                                  int& bytesAvailable, bool& hasMoreInput)
{
    return static_cast<InflaterInputStream*>(objectHandle)
        ->FillInputChunk(publicBuffer, bytesToFill, bytesAvailable, hasMoreInput);
}

bool InflaterInputStream::OutputBufferReadyCallback(const uint8_t* publicBuffer, int bytesAvailable, void* objectHandle)
{
    return static_cast<InflaterInputStream*>(objectHandle)->FillInflatedChunk(publicBuffer, bytesAvailable);
}

void InflaterInputStream::LogCallback(const char*, void* objectHandle)
{
    // The stream is found, as a host's logger would find it, and keeps the line to itself.
    [[maybe_unused]] const auto* stream = static_cast<InflaterInputStream*>(objectHandle);
}

void InflaterInputStream::SetPosition(int64_t)
{
    throw NotSupportedError("An inflating stream is read forward only");
}

void InflaterInputStream::SetLength(int64_t)
{
    throw NotSupportedError("An inflating stream keeps its length");
}

void InflaterInputStream::Write(ByteSpan)
{
    throw NotSupportedError("An inflating stream is not written");
}

void InflaterInputStream::Close()
{
    // The flag goes up before the state is destroyed, so a fill or output callback that came
    // during that would be refused instead of touching the buffers.
    if (std::exchange(disposed, true))
        return;
    if (inflateState)
        inflateState->Dispose();
    inflateState = nullptr;
    InputBuffer = {};
    InflatedBuffer = {};
    objectHandle = nullptr;
}

}
