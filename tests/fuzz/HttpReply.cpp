#include "net/http/Response.h"
#include "net/protocol/JsonResponse.h"
#include "runtime/io/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryStream file;
    for (Stream* output : {static_cast<Stream*>(nullptr), static_cast<Stream*>(&file)}) {
        try {
            MemoryStream input(Bytes(data, data + size));
            Http::Response response;
            response.BufferSize = 16;
            response.ReadFromStream(input, output);
            Vessa::Net::Protocol::JsonResponse::ByJson(Json::TryParse(response.Text()).value_or(Json()));
        } catch (const Error&) {
        }
    }
    return 0;
}
