/*
 * Drives zlib one call at a time, with the status deciding what the next step does. Input is
 * fetched only when the last step ran dry, and whatever a successful call produced goes to the
 * output callback, the final chunk included. Done and Failed are final: later steps return them
 * without touching zlib or the callbacks.
 */
#include "runtime/formats/Inflater.h"

#include <zlib.h>

namespace {

int WindowBits(Inflater::Wrapper wrapper)
{
    // zlib reads the wrapper from the window bits: negative means no header, and 16 added means
    // gzip, so 15 becomes 31.
    constexpr int GzipFlag = 16;
    switch (wrapper) {
    case Inflater::Wrapper::Raw: return -MAX_WBITS;
    case Inflater::Wrapper::Gzip: return MAX_WBITS + GzipFlag;
    case Inflater::Wrapper::Zlib: break;
    }
    return MAX_WBITS;
}

}

Inflater::Inflater(Wrapper wrapper, Input input, Output output, size_t inputChunkSize, size_t outputChunkSize)
    : _zlib(std::make_unique<z_stream>()), _input(std::move(input)), _output(std::move(output)),
      _inputChunk(inputChunkSize), _outputChunk(outputChunkSize)
{
    if (inflateInit2(_zlib.get(), WindowBits(wrapper)) != Z_OK)
        _status = Status::Failed;
}

Inflater::~Inflater()
{
    inflateEnd(_zlib.get());
}

Inflater::Status Inflater::Step()
{
    if (_status == Status::Done || _status == Status::Failed)
        return _status;

    // Kept because the status is overwritten below. If the last step filled the output exactly,
    // this call may make no progress without having asked for input; that leads to NeedsMoreInput,
    // not to failure.
    const bool asksForInput = _status == Status::NeedsMoreInput;
    if (asksForInput) {
        _zlib->next_in = _inputChunk.data();
        _zlib->avail_in = static_cast<uInt>(_input(_inputChunk));
    }
    _zlib->next_out = _outputChunk.data();
    _zlib->avail_out = static_cast<uInt>(_outputChunk.size());

    const int result = inflate(_zlib.get(), Z_NO_FLUSH);
    // Z_BUF_ERROR is "no progress": the end only when the input has just had its chance.
    if (result == Z_STREAM_END)
        _status = Status::Done;
    else if (result == Z_OK || (result == Z_BUF_ERROR && !asksForInput))
        _status = _zlib->avail_out == 0 || _zlib->avail_in > 0 ? Status::HasMoreOutput : Status::NeedsMoreInput;
    else
        return _status = Status::Failed;

    if (const size_t produced = _outputChunk.size() - _zlib->avail_out)
        _output({_outputChunk.data(), produced});
    return _status;
}
