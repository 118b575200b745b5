#include "net/http/Response.h"
#include "net/protocol/JsonResponse.h"
#include "runtime/io/MemoryStream.h"

#include <string_view>

// Each input is read as a whole reply, and as the body of a chunked reply and of one that announces a length, both with
// a small ceiling, so that long bodies, long chunks and their sizes meet the limit as they would in the game.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::string_view Heads[] = {
        "",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
        "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n",
        "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n",
    };
    MemoryStream file;
    for (const std::string_view head : Heads) {
        Bytes reply(head.begin(), head.end());
        reply.insert(reply.end(), data, data + size);
        for (Stream* output : {static_cast<Stream*>(nullptr), static_cast<Stream*>(&file)}) {
            try {
                MemoryStream input(reply);
                Http::Response response;
                response.BufferSize = 16;
                if (!head.empty())
                    response.MaxBodySize = 4096;
                response.ReadFromStream(input, output);
                if (response.Body && std::ssize(*response.Body) > std::max<std::int64_t>(response.MaxBodySize, 0))
                    __builtin_trap();
                Vessa::Net::Protocol::JsonResponse::ByJson(Json::TryParse(response.Text()).value_or(Json()));
            } catch (const Error&) {
            }
        }
    }
    return 0;
}
