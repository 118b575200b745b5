#pragma once

#include <cstdint>
#include <optional>

namespace LocalBackend {

/// The bytes that a connected TCP socket has received from its peer since it opened, read or not; none when the system
/// does not tell.
std::optional<std::uint64_t> BytesReceived(int socket);

}
