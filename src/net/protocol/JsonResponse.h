#pragma once

#include "runtime/Value.h"
#include "runtime/formats/Json.h"

#include <functional>

namespace Vessa::Net::Protocol {

enum class JsonRequestType { Header, Request, Protocol };

/// One node of the server's reply tree. A node owns its children, and can be copied to another thread.
struct JsonResponse {
    using CallbackHandler = std::function<void(const JsonResponse&)>;

    JsonRequestType Type = JsonRequestType::Header;
    /// The id of the call that a protocol node answers.
    int RequestId = -1;
    int Depth = 0;
    Json Data = Json::Table();
    std::vector<JsonResponse> Children;

    /// Why there is no answer, when the exchange failed or the reply left the call out.
    std::vector<Error> Exceptions;
    /// What the caller attached to the call.
    Value Bind;

    /// Anything but a table gives a node without children. A malformed id throws.
    static JsonResponse ByJson(const Json& table, int depth = 0);

    /// Null when the key is absent.
    const Json& GetData(std::string_view key) const { return Data[key]; }

    /// The answer of a data-model call when it is a table, else null; either way keys can be looked up in it.
    const Json& GetJsonData() const;

    /// The text form of a field of that answer; absent when it has no such field.
    OptionalText ExtractJsonDataAsString(std::string_view field) const
    {
        return ExtractJsonDataAsString(GetJsonData(), field);
    }
    static OptionalText ExtractJsonDataAsString(const Json& table, std::string_view field);
};

}
