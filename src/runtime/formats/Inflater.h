#pragma once

#include "runtime/Bytes.h"

#include <functional>
#include <memory>

struct z_stream_s;

/// Inflates in steps: it asks for input through one callback and hands output to another.
class Inflater {
public:
    enum class Wrapper { Raw, Zlib, Gzip };
    enum class Status { Failed = -1, Done = 0, NeedsMoreInput = 1, HasMoreOutput = 2 };

    /// Fills the buffer and tells how far; 0 ends the input.
    using Input = std::function<size_t(std::span<uint8_t>)>;
    /// The bytes stay valid until the next step.
    using Output = std::function<void(ByteSpan)>;

    static constexpr size_t DefaultChunkSize = 32768;

    Inflater(Wrapper wrapper, Input input, Output output, size_t inputChunkSize = DefaultChunkSize,
             size_t outputChunkSize = DefaultChunkSize);
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater();

    /// Asks for input at most once and delivers at most one chunk. Bad data, and input that ends too early, fail.
    Status Step();

private:
    std::unique_ptr<z_stream_s> _zlib;
    Input _input;
    Output _output;
    Bytes _inputChunk;
    Bytes _outputChunk;
    Status _status = Status::NeedsMoreInput;
};
