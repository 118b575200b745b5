#pragma once

#include <cstdint>
#include <string>

namespace Vessa::Net {

/// One phase of one request, as every layer of the transport logs it.
struct RequestLogLine {
    std::string Host;
    int Port = 0;
    std::string Method;
    std::string Layer;
    int RequestId = 0;
    std::string Path;
    std::int64_t SentBytes = 0;
    std::string Phase;
    std::string Status;
    std::int64_t ReceivedBytes = 0;

    /// The ten fields joined by tabs, on one line whatever the status holds.
    std::string ToString() const;
};

}
