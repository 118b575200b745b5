#include "net/http/ReplyReader.h"

#include "runtime/io/Stream.h"
#include "runtime/text/Strings.h"

#include <algorithm>

namespace Http {

constexpr std::size_t LongestLine = 64 * 1024;

ReplyReader::ReplyReader(Stream& input, std::size_t bufferSize, ReplyPace pace)
    : _input(input), _pace(pace), _meter(pace), _buffer(bufferSize)
{
}

void ReplyReader::Fill()
{
    if (_unread.empty()) {
        _unread = ByteSpan(_buffer).first(_input.Read(_buffer));
        KeepPace(_unread.size());
    }
    if (_unread.empty())
        throw SocketError("The connection was closed before the reply was complete");
}

bool PaceMeter::HasStalled(std::size_t moved)
{
    if (_pace.BytesPerSecond <= 0 || _pace.Span.count() <= 0)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (!_spanStart) {
        if (moved > 0)
            _spanStart = _lastMoved = now;
        return false;
    }
    // A silence is the time-out's to judge, not the pace's: a server that thinks, after its head or within its body,
    // and then sends at a sound pace has not dripped. So a span is its time less its longest silence, and it ends a
    // silence later: a reply that comes in drops, a silence between each, still falls short, within a span and the
    // socket's time-out at the most.
    _longestSilence = std::max(_longestSilence, now - std::max(_lastMoved, *_spanStart));
    if (moved > 0) {
        _spanBytes += static_cast<std::int64_t>(moved);
        _lastMoved = now;
    }
    const auto spent = now - *_spanStart - _longestSilence;
    if (spent < _pace.Span)
        return false;
    const double seconds = std::chrono::duration<double>(spent).count();
    if (static_cast<double>(_spanBytes) < static_cast<double>(_pace.BytesPerSecond) * seconds)
        return true;
    _spanStart = now;
    _spanBytes = 0;
    _longestSilence = {};
    return false;
}

void ReplyReader::KeepPace(std::size_t received)
{
    // The wait for the first byte is the socket time-out's; the pace counts from it, span after span. A read of
    // nothing is the end of the stream, which the caller tells.
    if (received > 0 && _meter.HasStalled(received))
        throw StalledReplyError("The reply came at less than {} bytes a second for {} s", _pace.BytesPerSecond,
                                std::chrono::duration<double>(_pace.Span).count());
}

std::string ReplyReader::ReadLine()
{
    std::string line;
    for (bool isComplete = false; !isComplete;) {
        Fill();
        const std::size_t end = AsText(_unread).find('\n');
        isComplete = end != std::string_view::npos;
        line += AsText(ReadSome(isComplete ? end + 1 : _unread.size()));
        if (line.size() > LongestLine)
            throw HttpException("A line of the reply is too long");
    }
    return Strings::Trim(Strings::ToAscii(line));
}

ByteSpan ReplyReader::ReadSome(std::int64_t limit)
{
    Fill();
    const ByteSpan block = _unread.first(std::min<std::size_t>(limit, _unread.size()));
    _unread = _unread.subspan(block.size());
    return block;
}

}
