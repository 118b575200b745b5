#include "net/protocol/ProtocolRequest.h"

#include "engine/scene/Frame.h"

#include <atomic>

namespace Vessa::Net::Protocol {
namespace {
std::atomic<int> nextRequestId = 0;

/// An answer finds its call by the number within its own envelope, so the next launch in the process may number from
/// the start, as a new process would.
const FrameHook numberAfresh(FramePhase::Shutdown, [] { nextRequestId = 0; });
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
