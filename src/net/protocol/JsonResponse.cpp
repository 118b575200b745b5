/*
 * Builds the node tree from parsed JSON, depth first, and reads fields of the answer without
 * failing on absent ones.
 */
#include "net/protocol/JsonResponse.h"

#include "runtime/text/Parse.h"

namespace Vessa::Net::Protocol {

JsonResponse JsonResponse::ByJson(const Json& table, int depth)
{
    JsonResponse node;
    node.Depth = depth;
    if (const std::string type = table["type"].ToString(); type == "protocol")
        node.Type = JsonRequestType::Protocol;
    else if (type == "request")
        node.Type = JsonRequestType::Request;
    // Without an id the node keeps -1, which matches no call, since those are numbered from 0.
    if (!table["requestId"].IsNull())
        node.RequestId = ParseInt(table["requestId"].ToString());
    // Data of any other kind leaves the empty table in place, so lookups by key still work.
    if (table["data"].IsTable())
        node.Data = table["data"];
    if (table["children"].IsList())
        for (const Json& child : table["children"].Items())
            node.Children.push_back(ByJson(child, depth + 1));
    return node;
}

const Json& JsonResponse::GetJsonData() const
{
    // Never destroyed: a request's worker may answer after the exit began.
    static const Json& none = *new Json();
    // The answer sits one level down, in the "data" entry of the node's own data.
    return Data["data"].IsTable() ? Data["data"] : none;
}

OptionalText JsonResponse::ExtractJsonDataAsString(const Json& table, std::string_view field)
{
    return table[field].IsNull() ? OptionalText() : OptionalText(table[field].ToString());
}

}
