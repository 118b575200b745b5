#pragma once

#include "runtime/Enum.h"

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
DESCRIBE_ENUM(RareDedoziriStatus, BadParam, Adler32Mismatch, Failed, Done, NeedsMoreInput, HasMoreOutput)

/// Copies up to `bytesToFill` compressed bytes. False, or no bytes, ends the input.
using FillInputBufferCallback = bool (*)(uint8_t* buffer, int bytesToFill, void* objectHandle, int& bytesAvailable,
                                         bool& hasMoreInput);
/// Takes inflated bytes. False fails the inflate.
using OutputBufferReadyCallback = bool (*)(const uint8_t* buffer, int bytesAvailable, void* objectHandle);

/// Receives one line of the inflater's own log; only a state made with one is given any.
using LogCallback = void (*)(const char* message, void* objectHandle);

struct InflateState;

/// Null when a callback is missing or a chunk size is not positive.
InflateState* raw_inflate_callback_to_callback_state_create(FillInputBufferCallback fill, int inputChunkSize,
                                                            OutputBufferReadyCallback output, int outputChunkSize,
                                                            void* objectHandle, bool rawStream,
                                                            LogCallback log = nullptr);
/// Delivers at most one chunk. A positive status asks for another step.
RareDedoziriStatus raw_inflate_callback_to_callback_state_step(InflateState* state);
void raw_inflate_callback_to_callback_state_destroy(InflateState* state);

/// All the steps at once.
RareDedoziriStatus raw_inflate_callback_to_callback(FillInputBufferCallback fill, int inputChunkSize,
                                                    OutputBufferReadyCallback output, int outputChunkSize,
                                                    void* objectHandle, bool rawStream, LogCallback log = nullptr);

/// Checks once that the inflater can run; throws StateError when the zlib found at run time is not the one the
/// game was built for. Later calls do nothing.
void InitLibrary_RareDedoziri();

/// The inflater's functions as the game reaches them, found on first use.
class RareDedoziriWrapper {
public:
    RareDedoziriWrapper() = delete;

    /// Start-up's call: a failure is logged, and archives of the inflater then fail on first read.
    static void InitLibrary();

    static InflateState* CreateState(FillInputBufferCallback fill, int inputChunkSize, OutputBufferReadyCallback output,
                                     int outputChunkSize, void* objectHandle, bool rawStream, LogCallback log)
    {
        return raw_inflate_callback_to_callback_state_create(fill, inputChunkSize, output, outputChunkSize,
                                                             objectHandle, rawStream, log);
    }
    static RareDedoziriStatus Step(InflateState* state) { return raw_inflate_callback_to_callback_state_step(state); }
    static void DestroyState(InflateState* state) { raw_inflate_callback_to_callback_state_destroy(state); }
};

}
