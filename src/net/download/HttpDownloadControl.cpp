#include "net/download/HttpDownloadControl.h"

#include "engine/scene/Frame.h"
#include "net/HttpRequest.h"
#include "net/NetworkThreads.h"
#include "runtime/ScopeExit.h"

namespace Vessa::Net {
namespace {
/// One lock guards every queue, since they share a limit.
struct Queues {
    std::mutex Mutex;
    OrderedMap<std::string, Ptr<HttpDownloadControl>> ByName;
    int MaxConnections = 1;
    int ConnectionCount = 0;
};

/// Never destroyed, since a stalled worker may outlive `main`.
Queues& All()
{
    static auto* queues = new Queues;
    return *queues;
}

/// The queues and their limits belong to the run: the next launch in the process starts with none, and a download
/// that the last one queued never starts in it. One under way ends by itself and still counts until then.
const FrameHook endOfTheRun(FramePhase::Shutdown, [] {
    std::unique_lock lock(All().Mutex);
    const auto controls = std::exchange(All().ByName, {});
    All().MaxConnections = 1;
    lock.unlock();
});

bool IsAtLimit(int count, int limit)
{
    return limit != HttpDownloadControl::Unlimited && count >= limit;
}
}

Ptr<HttpDownloadControl> HttpDownloadControl::GetOrCreate(const std::string& name)
{
    std::lock_guard lock(All().Mutex);
    Ptr<HttpDownloadControl>& control = All().ByName[name];
    if (!control)
        control = New<HttpDownloadControl>();
    return control;
}

void HttpDownloadControl::SetGlobalMaxConnections(int limit)
{
    std::unique_lock lock(All().Mutex);
    All().MaxConnections = limit;
    lock.unlock();
    CallAll();
}

void HttpDownloadControl::CallAll()
{
    std::unique_lock lock(All().Mutex);
    const auto controls = All().ByName.Values();
    lock.unlock();
    for (const auto& control : controls)
        control->Call();
}

Ptr<HttpDownloadRequest> HttpDownloadControl::CreateDownloadRequest(std::string url, const OptionalText& localPath,
                                                                    HttpDownloadRequest::Handler successHandler,
                                                                    HttpDownloadRequest::Handler failureHandler,
                                                                    HttpDownloadRequest::ProgressReport progressHandler)
{
    auto request = New<HttpDownloadRequest>();
    request->HttpDownloadController = Self(this);
    request->SuccessHandler = std::move(successHandler);
    request->FailureHandler = std::move(failureHandler);
    request->ProgressHandler = std::move(progressHandler);
    request->Url = std::move(url);
    request->SetLocalPath(localPath);
    return request;
}

Ptr<HttpDownloadRequest> HttpDownloadControl::Download(std::string url, HttpDownloadRequest::Handler responseHandler,
                                                       HttpDownloadRequest::Handler failureHandler,
                                                       HttpDownloadRequest::ProgressReport progressHandler)
{
    return Download(std::move(url), {}, std::move(responseHandler), std::move(failureHandler),
                    std::move(progressHandler));
}

Ptr<HttpDownloadRequest> HttpDownloadControl::Download(std::string url, const OptionalText& localPath,
                                                       HttpDownloadRequest::Handler responseHandler,
                                                       HttpDownloadRequest::Handler failureHandler,
                                                       HttpDownloadRequest::ProgressReport progressHandler)
{
    auto request = CreateDownloadRequest(std::move(url), localPath, std::move(responseHandler),
                                         std::move(failureHandler), std::move(progressHandler));
    request->Send();
    return request;
}

void HttpDownloadControl::AddRequest(Ptr<HttpDownloadRequest> request)
{
    std::lock_guard lock(All().Mutex);
    request->Id = _counter++;
    request->Enabled = true;
    _requests.push_back(std::move(request));
}

void HttpDownloadControl::Call()
{
    HandToMainThread(Weak(this, &HttpDownloadControl::InternalCall));
}

void HttpDownloadControl::InternalCall()
{
    std::unique_lock lock(All().Mutex);
    if (IsAtLimit(_connectionCount, MaxConnections) || IsAtLimit(All().ConnectionCount, All().MaxConnections))
        return;
    if (_requests.empty())
        return;
    const auto request = _currentRequest = _requests.front();
    _requests.pop_front();
    // A request disabled while it waited gives up its turn; the next one is taken at the dispatcher's next turn.
    if (!request || !request->Enabled) {
        lock.unlock();
        Call();
        return;
    }
    ++_connectionCount;
    ++All().ConnectionCount;
    lock.unlock();
    Execute(request);
}

void HttpDownloadControl::Execute(const Ptr<HttpDownloadRequest>& request)
{
    HttpRequest& exchange = *request->HttpRequest;
    exchange.Url = request->Url;
    exchange.AddHeader("User-Agent", HttpUserAgent);
    exchange.AddHeader("Referer", HttpRequest::GetBaseUrl());
    exchange.MaxRetries = MaxRetries;
    exchange.RetryDelay = RetryDelay;
    exchange.RequestDone.Add(this, [this, request](HttpRequest&) { Finish(request, true); });
    exchange.RequestFailed.Add(this, [this, request](HttpRequest&, const Error&) { Finish(request, false); });
    exchange.RequestProcessing.Add([request](HttpRequest&, float progress) {
        if (request->ProgressHandler)
            request->ProgressHandler(*request, progress);
    });
    exchange.Start();
}

void HttpDownloadControl::Finish(const Ptr<HttpDownloadRequest>& request, bool hasArrived)
{
    // The handlers hold the request, which holds them.
    request->HttpRequest->RequestDone.Clear();
    request->HttpRequest->RequestFailed.Clear();
    request->HttpRequest->RequestProcessing.Clear();
    ScopeExit release([&] {
        std::unique_lock lock(All().Mutex);
        --_connectionCount;
        --All().ConnectionCount;
        _currentRequest = nullptr;
        lock.unlock();
        CallAll();
    });
    request->Finish(hasArrived);
}

int HttpDownloadControl::GlobalConnectionCount()
{
    std::lock_guard lock(All().Mutex);
    return All().ConnectionCount;
}

int HttpDownloadControl::ConnectionCount() const
{
    std::lock_guard lock(All().Mutex);
    return _connectionCount;
}

Ptr<HttpDownloadRequest> HttpDownloadControl::CurrentRequest() const
{
    std::lock_guard lock(All().Mutex);
    return _currentRequest;
}

std::deque<Ptr<HttpDownloadRequest>> HttpDownloadControl::Requests() const
{
    std::lock_guard lock(All().Mutex);
    return _requests;
}

}
