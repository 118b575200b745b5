#pragma once

#include "net/http/Headers.h"
#include "net/http/ReplyReader.h"
#include "runtime/Signal.h"
#include "runtime/time/Stopwatch.h"

#include <chrono>
#include <deque>
#include <mutex>

namespace Http {

/// Reads one HTTP/1.1 reply. A reply that is malformed, cut off or cancelled throws, so a read that returns is whole.
/// While it runs, other threads may only use the counts, `TakeChunk` and `Cancel`.
class Response {
public:
    int Status = 200;
    std::string Message = "OK";
    /// With lower-case names.
    Http::Headers Headers;

    /// The body, unless it went to an output stream.
    std::optional<Bytes> Body;

    /// For a streamed range, `Downloaded` and `ContentLength` count from the start of the resource.
    std::atomic<std::int64_t> ContentLength = 0;
    std::atomic<std::int64_t> Downloaded = 0;
    std::atomic<std::int64_t> TotalLength = 0;

    int BufferSize = 32768;
    Stopwatch ReceiveStopwatch{Stopwatch::Source::Real};

    /// A protocol reply is a few kilobytes; this leaves room for the largest with ease.
    static constexpr std::int64_t DefaultMaxBodySize = 8 * 1024 * 1024;
    /// The most that the body may hold, as sent and once unpacked. A reply that announces more is refused before its
    /// body is read, and one that sends more is ended when it has: both throw HttpException.
    std::int64_t MaxBodySize = DefaultMaxBodySize;
    /// When set, a reply that is not read in full by then throws HttpException, however slowly it keeps coming.
    std::optional<std::chrono::steady_clock::time_point> Deadline;
    /// The least pace of the reply, from its first byte: one that keeps under it for a whole span throws
    /// StalledReplyError.
    ReplyPace Pace;

    /// Raised by streamed reads only. A handler may throw to end the read.
    Signal<Response&> OnHeadersReceived;
    Signal<Response&> OnProgress;
    std::function<void(const std::exception&)> OnReadFailure;

    /// Without an output the body is kept in memory. A chunked body always is, and nothing is written.
    void ReadFromStream(Stream& input, Stream* output = nullptr);

    std::string GetHeader(std::string_view name) const { return Headers.Last(name); }
    std::string Text() const;

    /// The oldest chunk that has not been taken yet.
    std::optional<Bytes> TakeChunk();

    int BytesPerSecond() const;
    bool IsActive() const { return !_isCancelled; }
    void Cancel() { _isCancelled = true; }

    /// Statistics over all replies, kept while `IsProfilingOn`.
    static inline std::atomic<bool> IsProfilingOn = false;
    static inline std::atomic<int> LastDownloadSpeed = 0;
    static inline std::atomic<int> CurrentDownloadSpeed = 0;
    static inline std::atomic<int> TotalDownloadedCount = 0;
    static inline std::atomic<std::int64_t> TotalDownloadedSize = 0;

private:
    void ReadStatus(ReplyReader& reader);
    void ReadHeaders(ReplyReader& reader);
    void ReadChunks(ReplyReader& reader);
    std::optional<std::int64_t> ReadRangeStart(std::string_view contentRange, bool mayBeWhole);
    void ReadIntoMemory(ReplyReader& reader);
    /// False when the caller holds the whole resource already, and nothing was read.
    bool ReadIntoStream(ReplyReader& reader, Stream& output);
    void ReadBlocks(ReplyReader& reader, std::int64_t length, const std::function<void(ByteSpan)>& take);
    /// Every loop of the read, over lines as over blocks, ends with a failure once the reply is cancelled.
    void CheckCancelled() const;
    void CheckDeadline() const;
    void CheckSize(std::int64_t length) const;
    std::int64_t AnnouncedLength() const;
    void UnZipIfEncoded();

    std::atomic<bool> _isCancelled = false;
    std::mutex _chunkMutex;
    std::deque<Bytes> _chunks;
};

}
