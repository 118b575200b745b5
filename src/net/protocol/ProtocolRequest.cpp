#include "net/protocol/ProtocolRequest.h"

#include <atomic>

namespace Vessa::Net::Protocol {
namespace {
std::atomic<int> nextRequestId = 0;
}

ProtocolRequest::ProtocolRequest(std::string protocolName, Json params, Value bind, int priority)
    : Id(nextRequestId++), Data(Json::Table({{"module", std::move(protocolName)}, {"params", std::move(params)}})),
      Bind(std::move(bind)), Priority(priority)
{
}

Json ProtocolRequest::ToJsonRequestObject() const
{
    return Json::Table({{"id", Id}, {"type", "protocol"}, {"data", Data}});
}

}
