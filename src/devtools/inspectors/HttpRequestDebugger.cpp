/*
 * Copies the network layer's state into plain fields once a frame, shows them in a developer
 * window and passes the developer's choices back to the layer. OnCreate applies the chosen
 * LoadLocation, OnFirstFrame subscribes to the connection signals, and OnFrame polls the rest and
 * acts on the Force flags that the window's checkboxes set. RequestData builds its list anew at
 * each call, for the window and for the described RequestCount alike.
 */
#include "devtools/inspectors/HttpRequestDebugger.h"

#include "device/Device.h"
#include "net/HttpRequestControl.h"
#include "net/download/HttpDownloadControl.h"
#include "net/download/HttpDownloadRequest.h"
#include "net/http/Request.h"
#include "runtime/Enum.h"
#include "runtime/reflection/Describe.h"
#include "runtime/threading/ThreadPool.h"
#include "runtime/time/Clock.h"

#include <imgui.h>

namespace Vessa::Net {

namespace {

// DefaultDateTime is the smallest DateTime and stands for something that has not happened yet;
// without the test it would be printed as if it were a real moment.
std::string Text(const DateTime& moment)
{
    return moment == HttpRequestDebugger::DefaultDateTime ? "Never"
                                                          : moment.ToString(HttpRequestDebugger::datetimeFormat);
}

// The switch has no default label, so a compiler can warn when the enum gains a value.
// NotReachable and a value outside the enum both reach the last return.
std::string ConnectionTypeOf(AdapterConnectivity reachability)
{
    switch (reachability) {
    case AdapterConnectivity::ReachableViaLocalAreaNetwork: return "WIFI/LAN";
    case AdapterConnectivity::ReachableViaCarrierDataNetwork: return "3G/4G/LTE";
    case AdapterConnectivity::NotReachable: break;
    }
    return "No connection";
}

Json Describe(HttpDownloadRequest& request)
{
    // Taken once, so that the null test and ToString below concern the same object; a download
    // without one gets an empty text. The flags and the progress are read one after another, so a
    // table may mix values of slightly different moments while the download runs.
    const auto exchange = request.HttpRequest;
    return Json::Table({{"Id", request.Id},
                        {"RequestType", "file"},
                        {"Url", request.Url},
                        {"IsComplete", request.IsComplete.load()},
                        {"Enabled", request.Enabled.load()},
                        {"Status", "Downloading"},
                        {"HttpRequest", exchange ? exchange->ToString() : std::string()},
                        {"JsonData", ""},
                        {"Progress", static_cast<double>(request.Progress())}});
}

}

void HttpRequestDebugger::OnCreate()
{
    // The return matters as much as Destroy: without it, a build that is not for debugging would
    // still go on to change the layer's load location.
    if (!Device::IsDebugBuild()) {
        Destroy(this);
        return;
    }
    // This is the one place where the field is written to the layer. OnFrame copies the other way,
    // so a value set in the field later is overwritten by the layer's own.
    if (HttpRequest::CurrentLoadLocation != LoadLocation)
        HttpRequest::CurrentLoadLocation = LoadLocation;
}

void HttpRequestDebugger::OnFirstFrame()
{
    // The available and dropped texts are written again only by the signal handlers below, so
    // "Never" stays until the first signal. The triggered and last tested texts are refreshed by
    // each OnFrame.
    LastTestTriggeredDateTime = FirstTestedDateTime = LastTestedDateTime = LastAvailableDateTime = LastDroppedDateTime =
        "Never";
    // The handlers capture this, so the subscriptions must not outlast the component; the member
    // vector keeps them with it.
    _subscriptions.push_back(HttpRequest::OnInternetConnectionAvailable().Subscribe(
        [this] { LastAvailableDateTime = Text(HttpRequest::LastAvailableDateTime); }));
    _subscriptions.push_back(HttpRequest::OnInternetConnectionDropped().Subscribe(
        [this] { LastDroppedDateTime = Text(HttpRequest::LastDroppedDateTime); }));
    _subscriptions.push_back(HttpRequest::OnInternetConnectionTested().Subscribe(
        [this] { FirstTestedDateTime = Text(HttpRequest::LastTestedDateTime); }));
}

void HttpRequestDebugger::OnFrame()
{
    InternetAvailable = HttpRequest::IsInternetConnectionAvailable();
    IsInited = HttpRequest::IsInited();
    IsTesting = HttpRequest::IsTesting;
    IsInternetConnectionTested = HttpRequest::IsInternetConnectionTested();
    ScheduledTestConnectionTimeOut = HttpRequest::ScheduledTestConnectionTimeOut();
    LastTestTriggeredDateTime = Text(HttpRequest::LastTestTriggeredDateTime);
    LastTestedDateTime = Text(HttpRequest::LastTestedDateTime);
    LastTestedUrl = HttpRequest::LastTestedUrl;
    const auto control = HttpRequestControl::Instance();
    // Read before the lock may be reset below, so in the frame that forces a request the field
    // still shows the lock as it was.
    HttpRequestControlIsBusy = control->IsLocked();
    LoadLocation = HttpRequest::CurrentLoadLocation;
    // std::exchange returns the flag and leaves it false in one step, before the call runs. A flag
    // set once therefore acts in one frame, and the next frame finds it cleared.
    if (std::exchange(ForceNextHttpRequest, false))
        control->ResetLock();
    if (std::exchange(ForceNextHttpDownload, false))
        HttpDownloadControl::Instance()->Call();
    if (std::exchange(ForceCheckInternetAvailable, false))
        HttpRequest::TestInternetConnection();
    // The four counts come from separate calls, so they need not fit together exactly while
    // workers start and finish.
    const ThreadPool& pool = Http::Request::WorkerPool();
    MaxThreads = pool.MaxThreads();
    MinThreads = pool.MinThreads();
    ActiveThreads = pool.ActiveThreads();
    InUseThreads = pool.BusyThreads();
    ConnectionType = ConnectionTypeOf(HttpRequest::VantorInternetReachability());
}

std::vector<Json> HttpRequestDebugger::RequestData()
{
    // The default request control keeps no envelope waiting: each goes straight to its queue. What waits are files.
    const auto downloads = HttpDownloadControl::Instance();
    std::vector<Json> data;
    const auto current = downloads->CurrentRequest();
    // Null entries are skipped here and in the loop: a current download and two listed entries,
    // one of them null, give two tables.
    if (current)
        data.push_back(Describe(*current));
    for (const auto& request : downloads->Requests())
        if (request)
            data.push_back(Describe(*request));
    return data;
}

std::vector<DevGuiMethod> HttpRequestDebugger::DevGuiMethods()
{
    return {{"HandleDebugGUI", {.Label = "HttpRequestDebugger", .width = 640, .height = 260, .visible = true}, [this] {
                 HandleDebugGUI();
             }}};
}

void HttpRequestDebugger::HandleDebugGUI()
{
    // The text goes out unformatted because addresses may contain "%", which ImGui::Text would
    // read as a format specifier.
    const auto line = [](const std::string& text) { ImGui::TextUnformatted(text.c_str()); };
    line(fmt::format("LoadLocation: {}   {}", EnumName(LoadLocation), HttpRequest::GetBaseUrl()));
    line(fmt::format("Connection: {}   available {}   inited {}   tested {}   next test in {:.0f} s", ConnectionType,
                     InternetAvailable, IsInited, IsInternetConnectionTested,
                     static_cast<double>(ScheduledTestConnectionTimeOut)));
    line(fmt::format("Testing {}   last triggered {}   first tested {}   last tested {} {}", IsTesting,
                     LastTestTriggeredDateTime, FirstTestedDateTime, LastTestedDateTime, LastTestedUrl));
    line(fmt::format("Last available {}   last dropped {}", LastAvailableDateTime, LastDroppedDateTime));
    line(fmt::format("Request control busy: {}   HTTP threads {}..{}, {} running, {} busy", HttpRequestControlIsBusy,
                     MinThreads, MaxThreads, ActiveThreads, InUseThreads));
    // Each checkbox writes straight into its flag; nothing happens until the next OnFrame, which
    // acts on the flag and unticks the box by clearing it.
    ImGui::Checkbox("ForceNextHttpRequest", &ForceNextHttpRequest);
    ImGui::SameLine();
    ImGui::Checkbox("ForceNextHttpDownload", &ForceNextHttpDownload);
    ImGui::SameLine();
    ImGui::Checkbox("ForceCheckInternetAvailable", &ForceCheckInternetAvailable);
    // Fetched once, so that the count in the header and the rows under it come from the same list.
    // The header needs the count, so the list is built even while the section is collapsed.
    const auto requests = RequestData();
    if (ImGui::CollapsingHeader(fmt::format("Requests ({})", requests.size()).c_str(), ImGuiTreeNodeFlags_DefaultOpen))
        for (const Json& request : requests)
            line(fmt::format("#{} {} {} {} {:.0f}%", request["Id"].ToString(), request["RequestType"].ToString(),
                             request["Status"].ToString(), request["Url"].ToString(),
                             request["Progress"].AsDouble() * 100));
}

}

DESCRIBE(Vessa::Net::HttpRequestDebugger)
{
    Base<DevScriptlet>();
    FIELDS(LoadLocation, ForceNextHttpRequest, ForceNextHttpDownload, ForceCheckInternetAvailable,
           ScheduledTestConnectionTimeOut, IsInited, IsTesting, IsInternetConnectionTested, InternetAvailable,
           HttpRequestControlIsBusy, ConnectionType, MaxThreads, MinThreads, ActiveThreads, InUseThreads,
           LastTestTriggeredDateTime, FirstTestedDateTime, LastTestedDateTime, LastAvailableDateTime,
           LastDroppedDateTime, LastTestedUrl);
    // Computed at each read and not stored, so reading it costs a full RequestData. The instance
    // goes unused, as RequestData is static.
    Accessor("RequestCount", [](const Type&) { return static_cast<int>(Type::RequestData().size()); });
}
