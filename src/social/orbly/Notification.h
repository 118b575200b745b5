#pragma once

#include "runtime/Ptr.h"

#include <string>

namespace Vessa::WebService::Orbly {

/// Friend-request notices and the deletion of event-update notices. Each operation sends its call and writes the
/// answer to the log; nothing waits for it.
class Notification : public Object {
public:
    /// Whether the moment this class was first used lies strictly between the two times.
    static bool checktime(const std::string& starttime, const std::string& endtime);

    void AddFriendNotification(int request_from_id, int request_to_id);
    void ConfirmFriendRequest(int request_from_id, int request_to_id);
    void DelFriendNotification(int request_to_id, int orbly_notification_id);
    void DelStateNotification(int orbly_user_id, int orbly_notification_id, const std::string& date);
};

}
