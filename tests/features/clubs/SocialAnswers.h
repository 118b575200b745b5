#pragma once

#include "net/ScriptedServer.h"
#include "runtime/formats/Encodings.h"
#include "runtime/formats/Json.h"
#include "runtime/text/Strings.h"

#include <fmt/format.h>

/// The body that answers each call of the social server's request with the same data, under the ids that the call
/// carries.
inline std::string AnswerEachCall(const std::string& request, const std::string& data)
{
    const std::string form = request.substr(request.find("\r\n\r\n") + 4);
    const Json calls =
        Json::Parse(PercentEncoding::Decode(Strings::Replace(form.substr(form.find('=') + 1), "+", " ")));
    std::string children;
    for (const Json& call : calls.Items())
        children += fmt::format(R"({}{{"type":"protocol","requestId":{},"data":{{"requestId":{},"data":{}}}}})",
                                children.empty() ? "" : ",", call["id"].Serialize(),
                                call["data"]["params"]["requestId"].Serialize(), data);
    return R"({"children":[)" + children + "]}";
}

/// A social server that answers every action of a call with this data.
inline ScriptedServer::Script AnsweringEveryAction(const std::string& data)
{
    return [data](const std::string& request) { return ScriptedServer::Ok(AnswerEachCall(request, data)); };
}
