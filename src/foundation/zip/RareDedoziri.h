#pragma once

#include <cstdint>

/// The inflater as plain functions driven by callbacks. Inflater and InflateStream are the handier forms.
namespace Vessa::IO::Compression::RareDedoziri {

enum class RareDedoziriStatus {
    BadParam = -3,
    Adler32Mismatch = -2,
    Failed = -1,
    Done = 0,
    NeedsMoreInput = 1,
    HasMoreOutput = 2
};

/// Copies up to `bytesToFill` compressed bytes. False, or no bytes, ends the input.
using FillInputBufferCallback = bool (*)(uint8_t* buffer, int bytesToFill, void* objectHandle, int& bytesAvailable,
                                         bool& hasMoreInput);
/// Takes inflated bytes. False fails the inflate.
using OutputBufferReadyCallback = bool (*)(const uint8_t* buffer, int bytesAvailable, void* objectHandle);

struct InflateState;

/// Null when a callback is missing or a chunk size is not positive.
InflateState* raw_inflate_callback_to_callback_state_create(FillInputBufferCallback fill, int inputChunkSize,
                                                            OutputBufferReadyCallback output, int outputChunkSize,
                                                            void* objectHandle, bool rawStream);
/// Delivers at most one chunk. A positive status asks for another step.
RareDedoziriStatus raw_inflate_callback_to_callback_state_step(InflateState* state);
void raw_inflate_callback_to_callback_state_destroy(InflateState* state);

/// All the steps at once.
RareDedoziriStatus raw_inflate_callback_to_callback(FillInputBufferCallback fill, int inputChunkSize,
                                                    OutputBufferReadyCallback output, int outputChunkSize,
                                                    void* objectHandle, bool rawStream);

}
