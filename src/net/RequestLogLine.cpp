/*
 * Formats a request's log line, replacing line breaks in the status alone.
 */
#include "net/RequestLogLine.h"

#include "runtime/text/Strings.h"

#include <fmt/core.h>

std::string Vessa::Net::RequestLogLine::ToString() const
{
    std::string status = Status;
    // The pair goes first, so that "\r\n" becomes one mark and not two.
    for (const char* lineBreak : {"\r\n", "\r", "\n"})
        status = Strings::Replace(status, lineBreak, "\\n");
    return fmt::format("{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}", Host, Port, Method, Layer, RequestId, Path, SentBytes,
                       Phase, status, ReceivedBytes);
}
