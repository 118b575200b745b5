/*
 * Takes waiting popups off the front of the queue, and searches or logs those still in it.
 */
#include "ui/mainmenu/QueuePopupService.h"

#include "runtime/Log.h"

#include <algorithm>

namespace Korrin::Services {

QueuePopupService::Entry QueuePopupService::DequeuePopup()
{
    if (_popupQueue.empty())
        return {};
    // Moved out first, since pop_front destroys the element.
    Entry head = std::move(_popupQueue.front());
    _popupQueue.pop_front();
    return head;
}

void QueuePopupService::PrintQueueValues() const
{
    std::string line;
    for (const Entry& entry : _popupQueue)
        line += fmt::format(" {}", entry.State);
    Log::Error("{}", line);
}

bool QueuePopupService::Holds(QueuePopupState state) const
{
    // Compares states only; the subject plays no part.
    return std::ranges::find(_popupQueue, state, &Entry::State) != _popupQueue.end();
}

}
