#pragma once

#include "runtime/Bytes.h"
#include "runtime/OrderedMap.h"
#include "runtime/Routine.h"
#include "runtime/Signal.h"
#include "runtime/time/TimeSpan.h"

class AudioClip;
class Texture2D;
class Transfer;
template <class T> class Handle;
template <class T> class WorkResult;

/// One HTTP or HTTPS exchange, or the reading of a "file://" address. Set it up, Send it, and then yield it in a
/// routine, poll it or listen. It belongs to the main thread, where its signals are raised in later frames; once sent
/// it keeps itself alive until it is done.
///
/// Only the back end's host can be reached: any other address, and every one when the game is offline, fails without
/// opening a connection. Redirections are not followed.
class WebRequest : public Object, public Operation {
public:
    enum class State { Initial, Queued, Processing, Finished, Error, Aborted, ConnectionTimedOut, TimedOut };
    using Headers = OrderedMap<std::string, std::string>;

    explicit WebRequest(std::string url, std::string method = "GET");
    static Ptr<WebRequest> Get(std::string url);
    static Ptr<WebRequest> Post(std::string url, Bytes body, std::string contentType);

    std::string Url;
    std::string Method;
    Headers RequestHeaders;
    Bytes Body;
    /// Real time; zero is no limit.
    TimeSpan ConnectTimeout{0, 0, 20};
    TimeSpan Timeout{0, 1, 0};
    /// The most bytes that the answer's body may hold, as it comes and once unpacked. An answer that announces more,
    /// or brings more, ends the request as an Error without keeping any of it. A file's reading is held to it too.
    int64_t MaxBodySize = DefaultMaxBodySize;
    /// Far more than any answer of the back end's routes, and what a file that is fetched whole may hold unless its
    /// caller sets another.
    static constexpr int64_t DefaultMaxBodySize = 8 * 1024 * 1024;

    /// The bytes received, and those expected (0 when unknown).
    Signal<int64_t, int64_t> Progressed;
    /// Raised exactly once, however the request ends.
    Signal<WebRequest&> Completed;

    /// Gives the request itself, to be yielded. Sending twice throws StateError.
    Ptr<WebRequest> Send();
    void Abort();

    State GetState() const { return _state; }
    bool IsDone() override { return _state >= State::Finished; }
    /// From 0 to 1.
    float Progress() const;
    /// Finished, with a status below 400. Finished alone only means that the server has answered.
    bool Succeeded() const { return _state == State::Finished && _answer.StatusCode < 400; }
    /// 0 without an answer; 200 for a file that was read.
    int StatusCode() const { return _answer.StatusCode; }
    /// Empty unless it is done and has not succeeded.
    std::string ErrorText() const;

    /// By name in any case; empty when the answer has none.
    std::string ResponseHeader(std::string_view name) const;
    const Bytes& Data() const { return _answer.Data; }
    std::string Text() const;
    /// These are empty when the request failed or the data is of another kind. The caller owns the texture.
    Handle<Texture2D> ToTexture() const;
    Ptr<AudioClip> ToAudioClip() const;

    /// What a transfer brings back.
    struct Answer {
        State End = State::Error;
        int StatusCode = 0;
        /// The names are in lower case.
        Headers ResponseHeaders{};
        Bytes Data{};
        std::string Failure{};
    };

private:
    friend class OpenRequests;

    /// Takes over what the worker has done since the last frame.
    void Follow();
    void Complete(Answer answer);

    State _state = State::Initial;
    Answer _answer;
    int64_t _received = 0;
    int64_t _expected = 0;
    Ptr<Transfer> _transfer;
    Ptr<WorkResult<Answer>> _work;
};
