/*
 * Sends friend-request and event-update notices through the web services and logs what comes back.
 * Each operation builds a call whose success handler logs one field of the reply, then hands it to
 * Commit, which adds the error handler and sends it. No result reaches the caller, so a failure
 * shows only in the log.
 */
#include "social/orbly/Notification.h"

#include "runtime/Log.h"
#include "runtime/time/Clock.h"
#include "social/orbly/OrblyWebService.h"

using Vessa::Net::Datamodel::RequestPriority;
using Vessa::Net::Protocol::JsonResponse;

namespace Vessa::WebService::Orbly {
namespace {

DateTime Now()
{
    // Read once, on the first call, and fixed from then on: a long session keeps comparing against
    // that first moment.
    static const DateTime now = Clock::Now();
    return now;
}

void Commit(const OrblyWebService::Call& request)
{
    request->ErrorHandler = [](const std::vector<Error>& errors) {
        // The list of errors may be empty, and front() on an empty vector is undefined.
        Log::Info("A notice was not sent: {}", errors.empty() ? "" : errors.front().Message());
    };
    request->Commit(RequestPriority::Default);
}

}

bool Notification::checktime(const std::string& starttime, const std::string& endtime)
{
    const auto start = DateTime::TryParse(starttime), end = DateTime::TryParse(endtime);
    // A time that does not parse makes the answer false, and so does a moment equal to either end.
    const bool valid = start && end && *start < Now() && Now() < *end;
    Log::Info("{}", valid ? "Valid dateTime" : "Invalid dateTime");
    return valid;
}

void Notification::AddFriendNotification(int request_from_id, int request_to_id)
{
    // The recipient goes first here, while ConfirmFriendRequest passes the sender first. Both are
    // plain ints, so a swap would still compile.
    Commit(FriendRequestWebService().ActionAdd(request_to_id, request_from_id, [](const JsonResponse& reply, auto&) {
        Log::Info("      Response:   {}", reply.GetJsonData()["orbly_notification_id"].ToString());
    }));
}

void Notification::ConfirmFriendRequest(int request_from_id, int request_to_id)
{
    // The empty text padded to 30 characters only indents the logged JSON.
    Log::Info("{:30}{}", "",
              Json::Table({{"request_from_id", request_from_id}, {"request_to_id", request_to_id}}).Serialize());
    Commit(FriendRequestWebService().ActionConfirmFriendRequest(
        request_from_id, request_to_id, [](const JsonResponse& reply, auto&) {
            Log::Info("      Response:   {}", reply.GetJsonData()["result"].ToString());
        }));
}

void Notification::DelFriendNotification(int request_to_id, int orbly_notification_id)
{
    Commit(FriendRequestWebService().ActionDelete(
        request_to_id, orbly_notification_id, [](const JsonResponse& reply, auto&) {
            Log::Info("Response came back!!!:{}", reply.GetJsonData()["result"].ToString());
        }));
}

void Notification::DelStateNotification(int orbly_user_id, int orbly_notification_id, const std::string& date)
{
    const Json conditions = Json::Table(
        {{"orbly_user_id", orbly_user_id}, {"orbly_notification_id", orbly_notification_id}, {"date", date}});
    Commit(EventUpdateNotificationWebService().ActionDeleteRecord({conditions}, [](const JsonResponse& reply, auto&) {
        Log::Info("Response came back!!!:{}", reply.GetJsonData()["result"].ToString());
    }));
}

}
