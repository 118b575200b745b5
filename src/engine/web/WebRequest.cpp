/*
 * Carries a request from the main thread to a worker and back. Send copies what is asked into a
 * Transfer, queues its run on a thread pool and enters the request in a shared list. At the start
 * of each frame a hook walks that list, and Follow takes over the worker's counters and, once the
 * work has ended, its answer. Complete stores the answer and the final state before it raises
 * Completed, so handlers can read the result. The worker's job holds the Transfer alone and never
 * touches the request's own fields.
 */
#include "engine/web/WebRequest.h"

#include "engine/audio/AudioClip.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Frame.h"
#include "engine/web/Transfer.h"
#include "runtime/Log.h"
#include "runtime/ScopeExit.h"
#include "runtime/text/Strings.h"
#include "runtime/threading/ThreadPool.h"

/// Holds the requests that are sent and not done, and lets them hear from their workers at the start of each frame.
class OpenRequests {
public:
    static inline std::vector<Ptr<WebRequest>> All;

    static void FollowAll()
    {
        // Walks a copy, because a handler may send another request and so add to All. A request
        // added that way is first followed in the next frame.
        for (const auto& request : std::vector(All)) {
            Boundary("a web request's handler", [&] { request->Follow(); });
            if (request->IsDone())
                std::erase(All, request);
        }
    }

    static void DropAll()
    {
        for (const auto& request : std::exchange(All, {}))
            request->Abort();
    }
};

namespace {

const FrameHook followHook(FramePhase::Begin, OpenRequests::FollowAll);
const FrameHook dropHook(FramePhase::Shutdown, OpenRequests::DropAll);

ThreadPool& Workers()
{
    // Never destroyed, so no destructor runs at exit while a worker is still busy.
    static auto& pool = *new ThreadPool({.Name = "Web", .MaxThreads = 8});
    return pool;
}

}

WebRequest::WebRequest(std::string url, std::string method) : Url(std::move(url)), Method(std::move(method)) {}

Ptr<WebRequest> WebRequest::Get(std::string url)
{
    return New<WebRequest>(std::move(url));
}

Ptr<WebRequest> WebRequest::Post(std::string url, Bytes body, std::string contentType)
{
    auto request = New<WebRequest>(std::move(url), "POST");
    request->Body = std::move(body);
    request->RequestHeaders["Content-Type"] = std::move(contentType);
    return request;
}

Ptr<WebRequest> WebRequest::Send()
{
    if (_state != State::Initial)
        throw StateError("The request for {} has been sent already", Url);
    _state = State::Queued;
    _transfer = New<Transfer>(*this);
    // An address out of reach gets no work. Follow sees that in the next frame and fails the
    // request there, so handlers can still be attached after Send.
    if (Transfer::IsReachable(Url))
        _work = Workers().Queue([transfer = _transfer] { return transfer->Run(); });
    OpenRequests::All.push_back(Self(this));
    return Self(this);
}

void WebRequest::Abort()
{
    if (_transfer)
        _transfer->IsAborted = true;
}

void WebRequest::Follow()
{
    if (_transfer->IsAborted)
        return Complete({.End = State::Aborted, .Failure = "Request aborted"});
    if (!_work)
        return Complete({.Failure = "Cannot connect to destination host"});

    // Read before the counters: once the work has ended they stand still, so the last Progressed
    // carries the final count.
    const bool hasEnded = _work->IsCompleted();
    if (_transfer->IsStarted)
        _state = State::Processing;
    _expected = _transfer->Expected;
    if (const int64_t received = _transfer->Received; received != std::exchange(_received, received))
        Progressed.Raise(_received, _expected);
    if (hasEnded)
        Complete(_work->Result());
}

void WebRequest::Complete(Answer answer)
{
    _answer = std::move(answer);
    _state = _answer.End;
    _transfer = nullptr;
    _work = nullptr;

    // The handlers often hold the request, so they are let go whatever they do.
    const ScopeExit release([this] {
        Progressed.Clear();
        Completed.Clear();
    });
    Completed.Raise(*this);
}

float WebRequest::Progress() const
{
    if (_state == State::Finished)
        return 1;
    // 50 bytes of 200 give 0.25; an unknown length gives 0 until the request has finished.
    return _expected > 0 ? static_cast<float>(_received) / static_cast<float>(_expected) : 0;
}

std::string WebRequest::ErrorText() const
{
    // An answer with status 404 is Finished and brings no Failure text, so the status is told
    // instead, as "HTTP status 404".
    return _state == State::Finished && !Succeeded() ? fmt::format("HTTP status {}", StatusCode()) : _answer.Failure;
}

std::string WebRequest::ResponseHeader(std::string_view name) const
{
    // Transfer stores the names in lower case, so the lookup must lower its own.
    return _answer.ResponseHeaders.ValueOr(Strings::ToLower(name));
}

std::string WebRequest::Text() const
{
    return std::string(Strings::WithoutByteOrderMark(AsText(Data())));
}

Handle<Texture2D> WebRequest::ToTexture() const
{
    if (!Succeeded())
        return {};
    const auto texture = NewThing<Texture2D>(2, 2);
    if (!texture->LoadImage(Data()))
        DestroyNow(texture);
    return texture;
}

Ptr<AudioClip> WebRequest::ToAudioClip() const
{
    const auto clip = Succeeded() ? New<AudioClip>(Url, Data()) : nullptr;
    return clip && clip->Length() > 0 ? clip : nullptr;
}
