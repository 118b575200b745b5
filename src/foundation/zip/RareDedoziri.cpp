/*
 * Inflates zlib or raw deflate data chunk by chunk, with input and output passing through plain
 * callbacks. An InflateState binds its own Fill and Deliver into an Inflater, so each step runs
 * from the Inflater back through the state to the caller's functions. Between steps the state
 * remembers whether input is left and whether output was refused. A state is created, stepped
 * while the status is positive, then destroyed; raw_inflate_callback_to_callback does all of this
 * in one call.
 */
#include "foundation/zip/RareDedoziri.h"

#include "runtime/Error.h"
#include "runtime/Log.h"
#include "runtime/formats/Inflater.h"

#include <algorithm>
#include <atomic>
#include <zlib.h>

namespace Vessa::IO::Compression::RareDedoziri {

struct InflateState {
    size_t Fill(std::span<uint8_t> buffer)
    {
        const int size = static_cast<int>(buffer.size());
        int count = 0;
        // Once the callback has cleared HasMoreInput it is not called again, but the bytes it gave
        // in that same call still count.
        if (!HasMoreInput || !FillCallback(buffer.data(), size, ObjectHandle, count, HasMoreInput))
            return 0;
        // Holds the reported count to the buffer: for 4096 bytes asked, 5000 becomes 4096 and -3
        // becomes 0, which ends the input.
        return static_cast<size_t>(std::clamp(count, 0, size));
    }

    void Deliver(ByteSpan chunk)
    {
        WasRefused = !OutputCallback(chunk.data(), static_cast<int>(chunk.size()), ObjectHandle);
    }

    void Tell(const char* message) const
    {
        if (Log)
            Log(message, ObjectHandle);
    }

    FillInputBufferCallback FillCallback;
    OutputBufferReadyCallback OutputCallback;
    void* ObjectHandle;
    LogCallback Log = nullptr;
    bool HasMoreInput = true;
    bool WasRefused = false;
    std::unique_ptr<Inflater> Steps = nullptr;
};

InflateState* raw_inflate_callback_to_callback_state_create(FillInputBufferCallback fill, int inputChunkSize,
                                                            OutputBufferReadyCallback output, int outputChunkSize,
                                                            void* objectHandle, bool rawStream, LogCallback log)
{
    if (!fill || !output || inputChunkSize <= 0 || outputChunkSize <= 0)
        return nullptr;
    auto* state = new InflateState{fill, output, objectHandle, log};
    // The Inflater keeps the state's address in both bound functions, so the state must exist
    // first and must never be moved or copied.
    state->Steps = std::make_unique<Inflater>(
        rawStream ? Inflater::Wrapper::Raw : Inflater::Wrapper::Zlib, std::bind_front(&InflateState::Fill, state),
        std::bind_front(&InflateState::Deliver, state), inputChunkSize, outputChunkSize);
    return state;
}

RareDedoziriStatus raw_inflate_callback_to_callback_state_step(InflateState* state)
{
    if (!state)
        return RareDedoziriStatus::BadParam;
    // After a refusal the Inflater is not stepped again; the test below also catches a refusal
    // that came during this very step, whatever status it gave.
    const auto status = state->WasRefused ? Inflater::Status::Failed : state->Steps->Step();
    if (state->WasRefused) {
        state->Tell("the output was refused");
        return RareDedoziriStatus::Failed;
    }
    if (status == Inflater::Status::Failed)
        state->Tell("the deflate data is damaged or ends too early");
    // The number is carried over as it is, so the values of both enums must stay in agreement.
    return static_cast<RareDedoziriStatus>(status);
}

void raw_inflate_callback_to_callback_state_destroy(InflateState* state)
{
    delete state;
}

RareDedoziriStatus raw_inflate_callback_to_callback(FillInputBufferCallback fill, int inputChunkSize,
                                                    OutputBufferReadyCallback output, int outputChunkSize,
                                                    void* objectHandle, bool rawStream, LogCallback log)
{
    const std::unique_ptr<InflateState> state(raw_inflate_callback_to_callback_state_create(
        fill, inputChunkSize, output, outputChunkSize, objectHandle, rawStream, log));
    auto status = RareDedoziriStatus::NeedsMoreInput;
    // Starting at NeedsMoreInput (1) ensures one step. With bad parameters the state is null, that
    // step gives BadParam (-3), and the loop ends.
    while (status > RareDedoziriStatus::Done)
        status = raw_inflate_callback_to_callback_state_step(state.get());
    return status;
}

void InitLibrary_RareDedoziri()
{
    static std::atomic<bool> ready = false;
    if (ready)
        return;
    // The first digit of zlib's version changes only with its interface.
    if (zlibVersion()[0] != ZLIB_VERSION[0])
        throw StateError("The inflater was built for zlib {} and finds {}", ZLIB_VERSION, zlibVersion());
    // Set only after the check has passed, so a failed check is repeated and throws again on the
    // next call.
    ready = true;
}

void RareDedoziriWrapper::InitLibrary()
{
    try {
        InitLibrary_RareDedoziri();
    } catch (const std::exception& error) {
        Log::Error("The inflater cannot start: {}", FullText(error));
    }
}

}
