/*
 * Exposes the transport's state through a reflected component and offers two one-shot triggers.
 * OnCreate writes the load location to the transport, while OnFrame copies it back each frame and
 * acts on the triggers. The accessors fetch their values when they are read.
 */
#include "net/HttpRequestDebugger.h"

#include "device/Device.h"
#include "net/HttpRequestControl.h"
#include "net/download/HttpDownloadControl.h"
#include "net/http/Request.h"
#include "runtime/reflection/Describe.h"
#include "runtime/threading/ThreadPool.h"

namespace Vessa::Net {

void HttpRequestDebugger::OnCreate()
{
    if (Device::IsDebugBuild())
        HttpRequest::CurrentLoadLocation = LoadLocation;
    else
        Destroy(Handle(this));
}

void HttpRequestDebugger::OnFrame()
{
    // From the first frame on the transport's value wins: a change made to the field alone is
    // overwritten here.
    LoadLocation = HttpRequest::CurrentLoadLocation;
    // The exchange reads the flag and clears it together, so one setting acts once. ResetLock only
    // takes the connections off the counts and ends no request.
    if (std::exchange(ForceNextHttpRequest, false))
        HttpRequestControl::Instance()->ResetLock();
    if (std::exchange(ForceNextHttpDownload, false))
        HttpDownloadControl::Instance()->Call();
}

std::string HttpRequestDebugger::ConnectionType() const
{
    // The position in the array must match the numeric value of the reachability: 1 gives
    // "3G/4G/LTE", and a value above 2 makes at() throw.
    constexpr std::array names{"No connection", "3G/4G/LTE", "WIFI/LAN"};
    return names.at(static_cast<int>(HttpRequest::VantorInternetReachability()));
}

Json HttpRequestDebugger::RequestData() const
{
    // This is a copy, so putting the running download in front leaves the control's own queue as
    // it was.
    auto downloads = HttpDownloadControl::Instance()->Requests();
    if (auto current = HttpDownloadControl::Instance()->CurrentRequest())
        downloads.push_front(current);
    Json tables = Json::List();
    for (const auto& download : downloads)
        tables.Add(Json::Table({{"Id", download->Id},
                                {"RequestType", "file"},
                                {"Url", download->Url},
                                {"IsComplete", download->IsComplete.load()},
                                {"Enabled", download->Enabled.load()},
                                {"Status", "Downloading"},
                                {"HttpRequest", download->HttpRequest->ToString()},
                                {"JsonData", ""},
                                {"Progress", download->Progress()}}));
    return tables;
}

}

DESCRIBE(Vessa::Net::HttpRequestDebugger)
{
    using namespace Vessa::Net;
    Base<Component>();
    FIELDS(LoadLocation, ForceNextHttpRequest, ForceNextHttpDownload);
    Accessor("ScheduledTestConnectionTimeOut", [](Type&) { return HttpRequest::ScheduledTestConnectionTimeOut(); });
    Accessor("IsInited", [](Type&) { return HttpRequest::IsInited(); });
    Accessor("IsInternetConnectionTested", [](Type&) { return HttpRequest::IsInternetConnectionTested(); });
    Accessor("InternetAvailable", [](Type&) { return HttpRequest::IsInternetConnectionAvailable(); });
    // Instance() creates the default control, with its pools, if there is none yet, so even this
    // read can have that effect.
    Accessor("HttpRequestControlIsBusy", [](Type&) { return HttpRequestControl::Instance()->IsLocked(); });
    Accessor("ConnectionType", &Type::ConnectionType);
    Accessor("MaxThreads", [](Type&) { return Http::Request::WorkerPool().MaxThreads(); });
    Accessor("MinThreads", [](Type&) { return Http::Request::WorkerPool().MinThreads(); });
    Accessor("ActiveThreads", [](Type&) { return Http::Request::WorkerPool().ActiveThreads(); });
    Accessor("InUseThreads", [](Type&) { return Http::Request::WorkerPool().BusyThreads(); });
    Accessor("RequestData", [](Type& debugger) { return debugger.RequestData().Serialize(); });
}
