/*
 * Asks the social web service for the server's time and hands the outcome to a callback, with the
 * parsed time on success and the minimum date on failure.
 */
#include "social/DynamoDBService.h"

#include "net/HttpRequest.h"
#include "runtime/Log.h"
#include "social/SocialWebService.h"

using namespace Vessa::Net::Datamodel;

void DynamoDBService::GetServerTime(std::function<void(LoadingStatus, DateTime)> callBack)
{
    const auto request =
        Vessa::WebService::Social::SocialWebService().ActionGetServerTime([callBack](const auto& reply, auto&) {
            // A reply whose time is absent or unreadable counts as a failure, although the request
            // itself went through.
            const auto time = DateTime::TryParse(reply.GetJsonData()["time"].ToString());
            callBack(time ? LoadingStatus::SUCCESS : LoadingStatus::FAIL, time.value_or(DateTime::MinValue()));
        });
    request->ErrorHandler = [callBack](const std::vector<Error>& errors) {
        // The caller hears of the failure before anything is logged.
        callBack(LoadingStatus::FAIL, DateTime::MinValue());
        // Without a network the failure is expected.
        const LogKind kind = Vessa::Net::HttpRequest::IsInternetConnectionAvailable() ? LogKind::Error : LogKind::Info;
        for (const Error& error : errors)
            Log::Write(kind, FullText(error));
    };
    request->Commit(RequestPriority::High);
}
