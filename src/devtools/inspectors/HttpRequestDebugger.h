#pragma once

#include "devtools/gui/DevScriptlet.h"
#include "net/HttpRequest.h"
#include "runtime/Signal.h"
#include "runtime/formats/Json.h"

#include <memory>

namespace Vessa::Net {

/// In a debug build: chooses the server environment, mirrors the network state into its fields every frame, offers
/// three switches that act once and clear themselves, and lists the downloads in flight. In any other build it
/// removes itself. Its values are for reading only: other threads write what it copies.
class HttpRequestDebugger : public DevScriptlet {
public:
    /// Applied at creation when it differs from the layer's; the current one by default.
    Net::LoadLocation LoadLocation = HttpRequest::CurrentLoadLocation;

    /// Lets the default request control take the next envelope even though it counts one in flight.
    bool ForceNextHttpRequest = false;
    /// Has the download control start its next download.
    bool ForceNextHttpDownload = false;
    /// Asks the layer to test the connection, which it never does.
    bool ForceCheckInternetAvailable = false;

    float ScheduledTestConnectionTimeOut = 0;
    bool IsInited = false;
    bool IsTesting = false;
    bool IsInternetConnectionTested = false;
    bool InternetAvailable = false;
    bool HttpRequestControlIsBusy = false;
    std::string ConnectionType;
    /// Of the HTTP client's worker pool; -1 before the first frame.
    int MaxThreads = -1;
    int MinThreads = -1;
    int ActiveThreads = -1;
    int InUseThreads = -1;

    /// The layer's moments of its connection test as text, "Never" for the unset one; the last tested address.
    std::string LastTestTriggeredDateTime;
    std::string FirstTestedDateTime;
    std::string LastTestedDateTime;
    std::string LastAvailableDateTime;
    std::string LastDroppedDateTime;
    std::string LastTestedUrl;

    static constexpr DateTime DefaultDateTime = DateTime::MinValue();
    static constexpr auto datetimeFormat = "yyyy-MM-dd HH:mm:ss";

    /// One table for each download, the current one first: "Id", "RequestType", "Url", "IsComplete", "Enabled",
    /// "Status", "HttpRequest", "JsonData", "Progress".
    static std::vector<Json> RequestData();

    void HandleDebugGUI() override;
    /// Its window shows from the start.
    std::vector<DevGuiMethod> DevGuiMethods() override;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void OnFrame() override;

    std::vector<Subscription> _subscriptions;
};

}
