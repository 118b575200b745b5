#pragma once

#include "net/NetworkStatus.h"
#include "net/WWWForm_Replacement.h"
#include "runtime/Enum.h"
#include "runtime/OrderedMap.h"
#include "runtime/Routine.h"
#include "runtime/Signal.h"
#include "runtime/time/DateTime.h"

class ThreadPool;

namespace Http {
class Request;
}

namespace Vessa::Net {

enum class HttpRequestMethod { Get, Post };
/// "POST" for a post, "GET" otherwise.
inline const char* MethodToString(HttpRequestMethod method)
{
    return method == HttpRequestMethod::Post ? "POST" : "GET";
}

/// The server environment.
enum class LoadLocation { Vessa, VessaAPIDev, VessaACP, VessaACPDev, VessaSeldACP, VessaTorvinACP };
DESCRIBE_ENUM(LoadLocation, Vessa, VessaAPIDev, VessaACP, VessaACPDev, VessaSeldACP, VessaTorvinACP)

/// One exchange, a GET or the POST of a form, tried a bounded number of times; a form is posted again only when none
/// of it went out. It ends in exactly one of
/// `RequestDone` and `RequestFailed`, raised on the thread that ran it.
/// The static members are the server environment and the reachability that the whole game reads.
class HttpRequest : public Object {
public:
    HttpRequest();

    OptionalText Url;
    int MaxRetries = 3;
    /// Seconds.
    float RetryDelay = 3;
    /// The pause between two looks at a running exchange, in milliseconds; 0 and less pause for one.
    int WaitMS = 0;
    /// A request whose form is empty is a GET, and carries none of `HttpHeaders`.
    WWWForm_Replacement WWWForm;
    OrderedMap<std::string, std::string> HttpHeaders;
    /// Keeps `WWW` after a success.
    bool PreserveWWW = false;

    DateTime StartRequest;
    DateTime StartDownload;
    std::atomic<float> Progress = 0;
    Ptr<Http::Request> WWW;
    Bytes Data;
    CaseBlindMap<std::string> ResponseHeaders;
    /// Whether an attempt sent the server any of the request, so that it may have acted on it whatever the outcome.
    std::atomic<bool> ReachedServer = false;

    Signal<HttpRequest&> RequestDone;
    Signal<HttpRequest&, const Error&> RequestFailed;
    /// -1 while connecting.
    Signal<HttpRequest&, float> RequestProcessing;

    void AddHeader(const std::string& key, std::string value) { HttpHeaders[key] = std::move(value); }
    void AddPostData(std::string key, std::string value) { WWWForm.AddField(std::move(key), std::move(value)); }
    void AddBinaryData(std::string key, ByteSpan bytes, const OptionalText& fileName, const OptionalText& mimeType);

    /// Runs the exchange on the layer's pool, on the calling thread, or as a routine of a component.
    void Start();
    /// From any thread: the exchange on a thread ends at its next look, fails with "[013] Cancelled" and is not tried
    /// again; one that has not begun fails so as soon as it does, and sends nothing.
    void Cancel() { _isCancelled = true; }
    void DownloadProcessThreaddable();
    Routine DownloadProcess();

    std::string ToString() const override;

    static inline std::atomic<LoadLocation> CurrentLoadLocation = LoadLocation::Vessa;
    static std::string GetBaseUrl();
    static std::string GetUrl(const std::string& path) { return GetBaseUrl() + path; }
    static std::string GetProtocolRequestUrl() { return GetUrl("request-vantor.php"); }

    /// Call on the main thread at start-up, once the storage paths and the preferences exist.
    static void Init();
    /// Call at quit.
    static void Reset();
    static bool IsInited();

    /// The state of a connection test. No test is ever made, reachability being the device's word alone, so these
    /// keep their first values (false, the unset date-time, none); only the request debugger shows them.
    static inline std::atomic<bool> IsTesting = false;
    static inline const DateTime LastTestTriggeredDateTime = DateTime::MinValue();
    static inline const DateTime LastTestedDateTime = DateTime::MinValue();
    static inline const DateTime LastAvailableDateTime = DateTime::MinValue();
    static inline const DateTime LastDroppedDateTime = DateTime::MinValue();
    static inline const std::string LastTestedUrl;
    /// Makes no test.
    static void TestInternetConnection() {}

    static bool IsInternetConnectionAvailable() { return NetworkStatus::HaveNetwork(); }
    static AdapterConnectivity VantorInternetReachability() { return NetworkStatus::NetworkReachability; }
    static bool IsInternetConnectionTested();
    /// Seconds.
    static float ScheduledTestConnectionTimeOut();

    static Signal<>& OnInternetConnectionAvailable();
    static Signal<>& OnInternetConnectionStillAvailable();
    static Signal<>& OnInternetConnectionDropped();
    /// Each subscriber hears it once.
    static Signal<>& OnInternetConnectionTested();

    /// Raise the events at once; a handler's error is traced.
    static void ExecuteOnInternetConnectionAvailable();
    static void ExeceteOnInternetConnectionStillAvailable();
    static void ExecuteOnInternetConnectionDropped();
    static void ExecuteOnInternetConnectionTested();

    /// Queue them for the main thread.
    static void TriggerOnInternetConnectionAvailable();
    static void TriggerOnInternetConnectionStillAvailable();
    static void TriggerOnInternetConnectionDropped();
    static void TriggerOnInternetConnectionTested();

    /// A request that could not connect to the servers (refused, timed out, no way to them: not an error status,
    /// which is an answer), or to which they said nothing for the whole of its socket's time-out, marks them
    /// unreachable, so that the game looks for them again every 10 s as after a start that found them down. The first
    /// answer of any kind after it marks them reachable again and tells what waits for the connection, once, on the
    /// main thread; so does the look that finds them, whichever comes first.
    static void TellConnectionFailed();
    static void TellServersAnswered();
    /// Marks the servers reachable when the record has them away; true when this call did, and so tells their return.
    static bool MarkServersFound();

    /// Blocks until the action has run: never call it on a thread that the main thread waits for.
    static void RunInMainThread(std::function<void()> action);

    static ThreadPool& WorkerPool();

private:
    // Each of these three gives the attempt's numbered error text, or nothing.
    OptionalText BeginAttempt();
    OptionalText ReportProgress();
    OptionalText JudgeAttempt() const;
    /// Judges the attempt; a failure while judging drops the client request and leaves the exchange.
    OptionalText Judge(bool perFrame);
    bool MayTryAgain() const;
    void PauseBetweenLooks() const;

    void Finish(const OptionalText& error, bool perFrame);

    std::atomic<bool> _isCancelled = false;
};

}
