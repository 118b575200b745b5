#include "net/HttpRequest.h"

#include "foundation/diagnostics/VessaDebugTrace.h"
#include "net/NetworkThreads.h"
#include "net/http/Request.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/formats/Json.h"
#include "runtime/text/Strings.h"
#include "runtime/threading/CurrentThread.h"
#include "runtime/threading/WorkItem.h"
#include "runtime/time/Clock.h"

#include <algorithm>

namespace Vessa::Net {

/// The length of the page with which the servers answer an address that they do not serve.
constexpr std::size_t InaccessibleAnswerLength = 25;

namespace {

/// The exchange run on a thread tells its failures as errors, the one run by frames as warnings.
void TraceFailure(bool perFrame, const char* message, const std::exception& failure)
{
    if (perFrame)
        VessaDebugTrace::TaggedWarning("HttpRequest", message, FullText(failure));
    else
        VessaDebugTrace::TaggedError("HttpRequest", message, FullText(failure));
}

}

HttpRequest::HttpRequest()
{
    Init();
}

void HttpRequest::AddBinaryData(std::string key, ByteSpan bytes, const OptionalText& fileName,
                                const OptionalText& mimeType)
{
    WWWForm.AddBinaryData(std::move(key), bytes, fileName, mimeType);
}

void HttpRequest::Start()
{
    if (!Url) {
        VessaDebugTrace::TaggedError("HttpRequest", "Url is not set");
        throw StateError("Url is not set");
    }
    StartRequest = Clock::Now();
    WorkerPool().Queue(Keep(this, &HttpRequest::DownloadProcessThreaddable), WorkItemPriority::Lowest);
}

void HttpRequest::DownloadProcessThreaddable()
{
    StartDownload = Clock::Now();
    OptionalText error;
    // A worker whose pool is cancelled, as at quit, ends the exchange at once and tries it no more; so does a cancel.
    const auto cancelled = [this]() -> OptionalText {
        if (!WorkItem::IsCurrentCanceled() && !_isCancelled)
            return {};
        if (WWW)
            WWW->Cancel();
        return "[013] Cancelled";
    };
    for (int attempt = 0; attempt == 0 || (error && attempt <= MaxRetries && MayTryAgain() && !cancelled());
         ++attempt) {
        if (error)
            CurrentThread::Sleep(std::chrono::milliseconds(RoundToEven(RetryDelay * 1000)));
        error = _isCancelled ? cancelled() : BeginAttempt();
        while (!error && !WWW->IsDone()) {
            error = cancelled();
            if (!error)
                error = ReportProgress();
            if (!error)
                PauseBetweenLooks();
        }
        if (!error)
            error = Judge(false);
        if (WWW && WWW->HasSentRequest())
            ReachedServer = true;
    }
    Finish(error, false);
}

Routine HttpRequest::DownloadProcess()
{
    Log::Info("Download process:{}", Url);
    StartDownload = Clock::Now();
    OptionalText error;
    for (int attempt = 0; attempt == 0 || (error && attempt <= MaxRetries && MayTryAgain()); ++attempt) {
        if (error)
            co_yield WaitSeconds{RetryDelay};
        error = BeginAttempt();
        while (!error && !WWW->IsDone()) {
            error = ReportProgress();
            co_yield WaitSeconds{0.1f};
        }
        if (!error)
            error = Judge(true);
        if (WWW && WWW->HasSentRequest())
            ReachedServer = true;
    }
    if (error)
        VessaDebugTrace::TaggedWarning("HttpRequest", "[008] {0}", *error);
    Finish(error, true);
}

void HttpRequest::PauseBetweenLooks() const
{
    // A pause ends early when the exchange does. A pause of 0 waits a millisecond: a thread that only gave up its turn
    // would look again at once, and keep a core busy for as long as its server took to answer.
    static_cast<void>(WWW->WaitUntilDone(std::chrono::milliseconds(std::max(WaitMS, 1))));
}

OptionalText HttpRequest::Judge(bool perFrame)
{
    try {
        return JudgeAttempt();
    } catch (const std::exception& failure) {
        // The exchange ends here, with neither event: the failure is its caller's.
        TraceFailure(perFrame, "[009] {0}", failure);
        WWW = nullptr;
        throw;
    }
}

OptionalText HttpRequest::BeginAttempt()
{
    RequestProcessing.Raise(*this, -1);
    Progress = 0;
    WWW = nullptr;
    try {
        const Bytes form = WWWForm.Data();
        WWW = New<Http::Request>(MethodToString(form.empty() ? HttpRequestMethod::Get : HttpRequestMethod::Post), *Url,
                                 form);
        if (!form.empty()) {
            if (!HttpHeaders.contains("Content-Type"))
                WWW->Headers.Add("Content-Type", WWWForm.ContentType());
            for (const auto& [name, value] : HttpHeaders)
                WWW->Headers.Add(name, value);
        }
        WWW->Send();
        return {};
    } catch (const std::exception& failure) {
        return fmt::format("[001] {0}", failure.what());
    }
}

OptionalText HttpRequest::ReportProgress()
{
    try {
        if (const float progress = WWW->Progress(); progress > 0) {
            Progress = progress;
            RequestProcessing.Raise(*this, progress);
        }
        return {};
    } catch (const std::exception& failure) {
        WWW->Cancel();
        return fmt::format("[002] {0}", failure.what());
    }
}

OptionalText HttpRequest::JudgeAttempt() const
{
    if (WWW->Exception())
        return fmt::format("[003] {0}", WWW->ErrorText());
    const auto response = WWW->GetResponse();
    if (!response)
        return "[011] Response is null";
    if (response->Status != 200 && response->Status != 304)
        return fmt::format("[012] HTTP response error: {0} {1}", response->Status, response->Message);
    if (!response->Body)
        return "[004] Data is null";
    if (response->Body->empty())
        return "[005] No data is downloaded";
    if (response->Body->size() == InaccessibleAnswerLength)
        return "[006] Url inaccessible";
    return {};
}

bool HttpRequest::MayTryAgain() const
{
    // A form that went out may have been acted on, whatever came back: posting it again could do the same twice.
    return WWWForm.Data().empty() || !WWW || !WWW->HasSentRequest();
}

void HttpRequest::Finish(const OptionalText& error, bool perFrame)
{
    const auto exchange = std::exchange(WWW, nullptr);
    try {
        if (error) {
            RequestFailed.Raise(*this, Error("HttpRequest: DownloadProcess() {0} {1}", Url, error));
            return;
        }
        Data = *exchange->GetResponse()->Body;
        ResponseHeaders = exchange->GetResponse()->Headers.LastValues();
        if (PreserveWWW)
            WWW = exchange;
        RequestDone.Raise(*this);
    } catch (const std::exception& failure) {
        TraceFailure(perFrame, "[010] {0}", failure);
        WWW = nullptr;
        throw;
    }
}

std::string HttpRequest::ToString() const
{
    constexpr int longestData = 1000;
    const std::string data(AsText(WWWForm.Data()));
    Json headers = Json::Table();
    for (const auto& [name, value] : HttpHeaders)
        headers.Set(name, value);
    // A long form is shown cut, without its heading.
    const std::string shownData = Strings::Length(data) > longestData ? Strings::Left(data, longestData) + " ... "
                                                                      : fmt::format("Data:\n{0}\n", data);
    return fmt::format("HttpRequest:\n{0}\n{1}Headers:\n{2}\n", Url, shownData, headers.Serialize());
}

ThreadPool& HttpRequest::WorkerPool()
{
    static auto* pool = new ThreadPool(NetworkPoolSettings("HttpRequest", 8, ThreadPriority::Lowest));
    return *pool;
}

}
