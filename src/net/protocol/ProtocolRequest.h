#pragma once

#include "net/protocol/JsonResponse.h"

namespace Vessa::Net::Protocol {

/// One call to a module of the server. Calls ride in a JsonRequest.
struct ProtocolRequest {
    ProtocolRequest(std::string protocolName, Json params, Value bind = {}, int priority = 0);

    /// Unique in the process; the reply names it.
    int Id;
    Json Data;
    Value Bind;
    int Priority;
    JsonResponse::CallbackHandler JsonResponseHandler;

    Json ToJsonRequestObject() const;
};

}
