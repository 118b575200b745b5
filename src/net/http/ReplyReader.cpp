#include "net/http/ReplyReader.h"

#include "runtime/io/Stream.h"
#include "runtime/text/Strings.h"

#include <algorithm>

namespace Http {

constexpr std::size_t LongestLine = 64 * 1024;

ReplyReader::ReplyReader(Stream& input, std::size_t bufferSize) : _input(input), _buffer(bufferSize) {}

void ReplyReader::Fill()
{
    if (_unread.empty())
        _unread = ByteSpan(_buffer).first(_input.Read(_buffer));
    if (_unread.empty())
        throw SocketError("The connection was closed before the reply was complete");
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
