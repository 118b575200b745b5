/*
 * Gates contest calls on connectivity and wraps their reply and error handlers, so that the real
 * work is handed to the main thread instead of running inside the network callback.
 */
#include "features/contests/ContestNetwork.h"

#include "net/HttpRequest.h"
#include "net/NetworkThreads.h"
#include "runtime/Log.h"

namespace Korrin::Services::ContestNetwork {

using Vessa::Net::HttpRequest;

bool IsUsable()
{
    // The first test that fails gives the reason; null at the end means usable.
    const char* why = nullptr;
    if (HttpRequest::VantorInternetReachability() == Vessa::Net::AdapterConnectivity::NotReachable)
        why = "Internet Not Reachable";
    else if (!HttpRequest::IsInternetConnectionTested())
        why = "Internet Not Tested";
    else if (!HttpRequest::IsInternetConnectionAvailable())
        why = "Internet Not Available";
    if (why)
        Log::Info("{}", why);
    return why == nullptr;
}

Vessa::Net::Datamodel::JsonResponseHandler NextPass(std::function<void(const Json&)> handle)
{
    return [handle = std::move(handle)](const Vessa::Net::Protocol::JsonResponse& response, auto&) {
        // Captured by value, because `response` is only borrowed for this call and the work runs
        // later.
        Vessa::Net::HandToMainThread([handle, reply = response.GetJsonData()] { handle(reply); });
    };
}

std::function<void(const std::vector<Error>&)> Failed(std::string prefix, std::function<void()> failed)
{
    return [prefix = std::move(prefix), failed = std::move(failed)](const std::vector<Error>& errors) {
        for (const Error& error : errors)
            Log::Warning("{}{}", prefix, error.what());
        // Outside the loop, so `failed` is handed over once however many errors came.
        Vessa::Net::HandToMainThread(failed);
    };
}

}
