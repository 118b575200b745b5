#include "ui/mainmenu/QueuePopupService.h"

#include "runtime/Log.h"

#include <algorithm>

namespace Korrin::Services {

QueuePopupState QueuePopupService::DequeuePopupState()
{
    if (_popupQueue.empty())
        return QueuePopupState::None;
    const QueuePopupState head = _popupQueue.front();
    _popupQueue.pop_front();
    return head;
}

void QueuePopupService::PrintQueueValues() const
{
    std::string line;
    for (const QueuePopupState state : _popupQueue)
        line += fmt::format(" {}", state);
    Log::Error("{}", line);
}

bool QueuePopupService::Holds(QueuePopupState state) const
{
    return std::ranges::find(_popupQueue, state) != _popupQueue.end();
}

}
