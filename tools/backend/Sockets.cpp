#include "backend/Sockets.h"

#include <cstddef>
// The system's own record of a connection, which the C library's header gives only in an older, shorter form.
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace LocalBackend {

std::optional<std::uint64_t> BytesReceived(int socket)
{
    tcp_info info{};
    socklen_t length = sizeof info;
    if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 ||
        length < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)
        return std::nullopt;
    return info.tcpi_bytes_received;
}

}
