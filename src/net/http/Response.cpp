/*
 * Reads one reply in strict order: status line, headers, then a body that is chunked, read into
 * memory by its announced length, or passed to the caller's stream. `ReadFromStream` drives all of
 * it through a single `ReplyReader`, whose buffer may already hold the first body bytes when the
 * headers end, so no step may read the input directly. The loops over headers, chunks and blocks
 * look at the cancel flag and the deadline before each read, and a broken rule ends the reply with
 * an exception. Chunks can be taken from another thread meanwhile, under a lock of their own.
 */
#include "net/http/Response.h"

#include "foundation/diagnostics/VessaDebugTrace.h"
#include "runtime/Numbers.h"
#include "runtime/formats/InflateStream.h"
#include "runtime/io/MemoryStream.h"
#include "runtime/io/Stream.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace Http {
namespace {
// These two bounds hold for one call of `ReadHeaders`, so the trailers after the last chunk are
// counted anew.
constexpr int MostHeaderLines = 1000;
constexpr std::size_t MostHeaderBytes = 256 * 1024;
constexpr int RangeNotSatisfiable = 416;

std::int64_t LenientCount(std::string_view text)
{
    // A missing or unreadable number counts as 0, and so does a negative one: "-5" gives 0.
    return std::max<std::int64_t>(TryParseLong(text).value_or(0), 0);
}

void Append(Bytes& target, ByteSpan bytes)
{
    target.insert(target.end(), bytes.begin(), bytes.end());
}
}

void Response::ReadFromStream(Stream& input, Stream* output)
{
    ReplyReader reader(input, BufferSize, Pace);
    ReadStatus(reader);
    ReadHeaders(reader);
    if (output)
        OnHeadersReceived.Raise(*this);
    ReceiveStopwatch.Start();
    if (output)
        OnProgress.Raise(*this);

    // Chunked framing is asked first, as it brings its own sizes and needs no announced length.
    // Its body goes to memory, whether or not an output was given.
    if (GetHeader("transfer-encoding") == "chunked")
        ReadChunks(reader);
    else if (!output)
        ReadIntoMemory(reader);
    else if (!ReadIntoStream(reader, *output))
        return; // The caller holds the whole resource already: nothing was received to time or count.
    ReceiveStopwatch.Stop();

    if (IsProfilingOn) {
        LastDownloadSpeed = CurrentDownloadSpeed = BytesPerSecond();
        ++TotalDownloadedCount;
        TotalDownloadedSize += Downloaded;
    }
}

void Response::ReadStatus(ReplyReader& reader)
{
    try {
        const auto parts = Strings::Split(reader.ReadLine(), ' ');
        // "HTTP/1.1 404 Not Found" splits into four parts, which give the status 404 and the
        // message "Not Found". At least three parts are needed.
        const auto status = parts.size() > 2 ? TryParseInt(parts[1]) : std::nullopt;
        if (!status)
            throw HttpException("Bad Status Code");
        Status = *status;
        Message = Strings::Join(" ", {parts.begin() + 2, parts.end()});
    } catch (const std::exception& error) {
        if (OnReadFailure)
            OnReadFailure(error);
        else
            Vessa::VessaDebugTrace::TaggedWarning("Response", "ReadStatusFromStream(inputStream): Exception: {0}",
                                                  FullText(error));
        throw;
    }
}

void Response::ReadHeaders(ReplyReader& reader)
{
    std::size_t bytes = 0;
    for (int count = 0; count < MostHeaderLines; ++count) {
        CheckCancelled();
        CheckDeadline();
        const std::string line = reader.ReadLine();
        if ((bytes += line.size()) > MostHeaderBytes)
            throw HttpException("The reply's headers are too long");
        const std::size_t colon = line.find(':');
        // The first line without a colon ends the headers, which is normally the empty one. It
        // must come within the 1000 lines, so 999 headers are the most that pass.
        if (colon == std::string::npos)
            return;
        // Only the first colon splits, so "date: 10:20:30" keeps "10:20:30" whole. `Add` keeps
        // repeated headers side by side.
        Headers.Add(Strings::ToLower(line.substr(0, colon)), line.substr(colon + 1));
    }
    throw HttpException("The reply has too many headers");
}

void Response::ReadChunks(ReplyReader& reader)
{
    Bytes body;
    for (bool isLast = false; !isLast;) {
        CheckCancelled();
        CheckDeadline();
        // The size line is hexadecimal: "1A" announces 26 bytes. A size beyond the signed range
        // turns negative in the cast and must be refused before it enters the sum below.
        const auto size = static_cast<std::int64_t>(ParseHex(reader.ReadLine()));
        if (size < 0)
            throw HttpException("A chunk of the reply is too large");
        // Chunks are kept in memory, so a chunked reply takes no more than a reply in memory may hold.
        if (std::ssize(body) + size > std::min(MaxBodySize, DefaultMaxBodySize))
            throw HttpException("The reply holds more than the {} bytes that this request takes",
                                std::min(MaxBodySize, DefaultMaxBodySize));
        Bytes chunk;
        ReadBlocks(reader, size, [&](ByteSpan block) { Append(chunk, block); });
        Append(body, chunk);
        {
            // The lock covers only the hand-over, not the read from the network. The last chunk,
            // of size 0, is queued too, so an empty chunk tells the taker that the body has ended.
            // Queued chunks stay as they came, while `Body` may be unpacked later.
            std::lock_guard lock(_chunkMutex);
            _chunks.push_back(std::move(chunk));
        }
        isLast = size == 0;
        // A line break follows the data of each chunk but the last. Anything else on that line
        // means that the announced size was wrong.
        if (!isLast && !reader.ReadLine().empty())
            throw HttpException("A chunk of the reply is longer than announced");
    }
    ReadHeaders(reader);
    Body = std::move(body);
    UnZipIfEncoded();
}

/// Sets the total from "bytes 500-999/1000" and gives the 500. "bytes */1000" gives none when `mayBeWhole` and the
/// server says that the range cannot be satisfied, and throws otherwise. A range read into memory needs only a "-" in
/// its range, which a streamed one needs to split into its two ends.
std::optional<std::int64_t> Response::ReadRangeStart(std::string_view contentRange, bool mayBeWhole)
{
    const auto words = Strings::Split(contentRange, ' ');
    const auto rangeAndTotal = Strings::Split(words.back(), '/');
    const auto ends = Strings::Split(rangeAndTotal.front(), '-');
    const bool isWhole = mayBeWhole && Status == RangeNotSatisfiable;
    const bool isRange = mayBeWhole ? ends.size() == 2 || isWhole : ends.size() >= 2;
    if (words.size() != 2 || rangeAndTotal.size() != 2 || !isRange)
        throw HttpException("Content range fuck up");
    TotalLength = LenientCount(rangeAndTotal.back());
    return ends.size() == 2 ? std::optional(LenientCount(ends.front())) : std::nullopt;
}

void Response::ReadIntoMemory(ReplyReader& reader)
{
    const std::string range = GetHeader("content-range");
    // Called for its checks and the total only; the start does not matter to a part that is kept
    // in memory.
    if (!range.empty())
        ReadRangeStart(range, false);
    ContentLength = AnnouncedLength();
    CheckSize(ContentLength);
    Bytes body;
    ReadBlocks(reader, ContentLength, [&](ByteSpan block) {
        Append(body, block);
        Downloaded += block.size();
    });
    // Stored only once all blocks are in, so a reply that breaks off does not leave a partial body
    // here.
    Body = std::move(body);
    // A part of a gzip stream cannot be unpacked by itself, so a range stays as it came.
    if (range.empty())
        UnZipIfEncoded();
}

bool Response::ReadIntoStream(ReplyReader& reader, Stream& output)
{
    const std::int64_t length = AnnouncedLength();
    CheckSize(length);
    const std::string range = GetHeader("content-range");
    if (range.empty()) {
        ContentLength = TotalLength = length;
    } else if (const auto start = ReadRangeStart(range, true)) {
        // With a start of 500 and 500 bytes to come, the count begins at 500 of 1000, so the
        // progress of a resumed download begins at one half.
        Downloaded = *start;
        ContentLength = *start + length;
        OnProgress.Raise(*this);
    } else {
        Downloaded = output.Length();
        return false;
    }

    try {
        ReadBlocks(reader, length, [&](ByteSpan block) {
            // Written and flushed before it is counted, so a listener never hears of bytes that
            // the output has not been given. They are written as received, without unpacking.
            output.Write(block);
            output.Flush();
            Downloaded += block.size();
            OnProgress.Raise(*this);
        });
    } catch (const std::exception& error) {
        // A resumed download that breaks off leaves its trail with the request.
        if (!range.empty() && OnReadFailure)
            OnReadFailure(error);
        Vessa::VessaDebugTrace::TaggedWarning("Response", "{0}", error.what());
        throw;
    }
    return true;
}

void Response::ReadBlocks(ReplyReader& reader, std::int64_t length, const std::function<void(ByteSpan)>& take)
{
    while (length > 0) {
        CheckCancelled();
        CheckDeadline();
        // `ReadSome` gives at least one byte and at most `length`, so the rest shrinks to exactly
        // 0 and the loop never eats into what follows. The block is valid only until the next
        // read, so `take` must use or copy it at once.
        const ByteSpan block = reader.ReadSome(length);
        length -= block.size();
        take(block);
        if (IsProfilingOn)
            CurrentDownloadSpeed = BytesPerSecond();
    }
}

void Response::CheckCancelled() const
{
    if (_isCancelled)
        throw HttpException("Cancelled download");
}

void Response::CheckDeadline() const
{
    // Looked at between reads only: a read that is already waiting is left to the socket's
    // time-out.
    if (Deadline && std::chrono::steady_clock::now() > *Deadline)
        throw HttpException("The reply took too long");
}

void Response::CheckSize(std::int64_t length) const
{
    if (length > MaxBodySize)
        throw HttpException("The reply holds {} bytes, more than the {} that this request takes", length, MaxBodySize);
}

std::int64_t Response::AnnouncedLength() const
{
    return LenientCount(GetHeader("content-length"));
}

void Response::UnZipIfEncoded()
{
    // `Body` must have been set before this call, as it is dereferenced without a check.
    if (!Strings::Contains(GetHeader("content-encoding"), "gzip") || Body->empty())
        return;
    // A small body may unpack to a huge one, so the ceiling holds for what it unpacks to as well.
    MemoryStream packed(std::move(*Body));
    InflateStream unpacked(packed, Inflater::Wrapper::Gzip);
    Bytes body;
    Bytes block(1024);
    for (std::size_t got; (got = unpacked.Read(block)) > 0;) {
        // Checked before the block is added, so the unpacked body never grows beyond the limit.
        CheckSize(std::ssize(body) + static_cast<std::int64_t>(got));
        body.insert(body.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got));
    }
    Body = std::move(body);
}

std::string Response::Text() const
{
    return Body ? std::string(AsText(*Body)) : "";
}

std::optional<Bytes> Response::TakeChunk()
{
    std::lock_guard lock(_chunkMutex);
    // No value means that no chunk is waiting right now, not that the reply has ended.
    if (_chunks.empty())
        return std::nullopt;
    Bytes chunk = std::move(_chunks.front());
    _chunks.pop_front();
    return chunk;
}

int Response::BytesPerSecond() const
{
    const std::int64_t milliseconds = ReceiveStopwatch.ElapsedMilliseconds();
    // Gives 0 until a full millisecond has passed, which avoids a division by zero. 3000 bytes in
    // 1500 ms give 2000.
    return milliseconds > 0 ? RoundToEven(static_cast<float>(Downloaded) / (milliseconds / 1000.f)) : 0;
}

}
