#include "net/download/HTTPRequestFileDownloader.h"

#include "net/http/Request.h"
#include "runtime/Log.h"
#include "runtime/ScopeExit.h"
#include "runtime/io/File.h"
#include "runtime/io/FileStream.h"
#include "runtime/text/Parse.h"

using namespace std::chrono_literals;

namespace Vessa::Net::FileDownloader {

bool IsTransportFailure(const std::exception_ptr& error)
{
    const auto isTransport = [](const std::exception_ptr& inner) {
        try {
            std::rethrow_exception(inner);
        } catch (const SocketError&) {
            return true;
        } catch (const FileError&) {
            return true;
        } catch (...) {
            return false;
        }
    };
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const HTTPRequestFileDownloaderException& wrapped) {
        return wrapped.Inner() && isTransport(wrapped.Inner());
    } catch (...) {
        return isTransport(std::current_exception());
    }
}

namespace {
constexpr int Whole = 200;
constexpr int Partial = 206;
constexpr int NothingLeft = 416;

bool IsAccepted(int status)
{
    return status == Whole || status == Partial || status == NothingLeft;
}

void Truncate(Stream& target)
{
    target.SetLength(0);
    target.SetPosition(0);
}

/// Written to the target, not held in memory, and of a told length.
bool IsWhole(const Http::Response& response)
{
    return !response.Body && !response.GetHeader("content-length").empty();
}

void RethrowAsInner(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception&) {
        throw HTTPRequestFileDownloaderException("httpRequest.exception!");
    }
}
}

HTTPRequestFileDownloader::HTTPRequestFileDownloader(std::string url, std::string outputPath)
    : FileDownloader(std::move(url), std::move(outputPath), nullptr)
{
}

HTTPRequestFileDownloader::HTTPRequestFileDownloader(std::string url, Ptr<Stream> outputStream)
    : FileDownloader(std::move(url), {}, std::move(outputStream))
{
}

void HTTPRequestFileDownloader::Download()
{
    const auto alive = Self(this);
    TriggerOnBeforeStart();
    if (OutputPath.empty() && !OutputStream) {
        Log::Exception(Error("DownloadException:OutputPath is null!"));
        return;
    }
    try {
        OutputPath.empty() ? Resume(OutputStream) : DownloadToFile();
    } catch (const std::exception& error) {
        if (!OutputPath.empty() && !HasEnded())
            Log::Info("Url error:{}:{}", error.what(), Url);
        TriggerOnError(std::current_exception());
    }
    TriggerOnComplete();
}

void HTTPRequestFileDownloader::DownloadToFile()
{
    // The start is told again as the file is opened, unless the run has ended meanwhile.
    if (!HasEnded())
        TriggerOnBeforeStart();
    const auto file = New<FileStream>(OutputPath, FileMode::OpenOrCreate);
    TriggerOnAfterStart();
    Resume(file);
    file->Close();
}

void HTTPRequestFileDownloader::Resume(const Ptr<Stream>& target)
{
    const auto request = NewRequest(target);
    target->SetPosition(target->Length());
    _resumedFrom = target->Length();
    request->Headers.Set("Range", fmt::format("bytes={}-", target->Length()));
    request->OnHeadersReceived.Add(
        this, [this](Http::Request& exchange) { PrepareTarget(*exchange.GetResponse(), *exchange.OutputStream); });
    _exchangeBegan = std::chrono::steady_clock::time_point::min();
    const auto noteBegun = [&] {
        if (_exchangeBegan.load() == std::chrono::steady_clock::time_point::min() &&
            (request->IsActive() || request->IsDone()))
            _exchangeBegan = std::chrono::steady_clock::now();
    };
    request->Send();
    while (!request->WaitUntilDone(1ms)) {
        noteBegun();
        if (WorkItem::IsCurrentCanceled())
            Cancel();
    }
    noteBegun();

    // A failed or cancelled exchange leaves the target as it is, for a later resume.
    if (request->Exception())
        RethrowAsInner(request->Exception());
    const auto response = request->GetResponse();
    try {
        if (!response)
            throw HTTPRequestFileDownloaderException("Response is null");
        RequireWhole(*response, *target);
    } catch (const std::exception&) {
        Discard(*target, !response);
        throw;
    }
    TriggerOnProgressChanged();
}

/// Empties the target, when `whole`, and deletes a file that is left empty.
void HTTPRequestFileDownloader::Discard(Stream& target, bool whole) const
{
    if (whole)
        Truncate(target);
    if (OutputPath.empty() || target.Length() > 0)
        return;
    try {
        if (File::Exists(OutputPath))
            File::Delete(OutputPath);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

/// Runs before any byte of the body is written.
void HTTPRequestFileDownloader::PrepareTarget(const Http::Response& response, Stream& target)
{
    if (OutputPath.empty())
        HTTPStatusCode = response.Status;
    const bool isGone = response.Status == 304 || response.Status == 404;
    if (response.Status == Whole || (isGone && OutputPath.empty()))
        Truncate(target);
    // A stream's total is known from the headers: what it holds and what is to come.
    if (const std::string length = response.GetHeader("content-length"); OutputPath.empty() && !length.empty())
        TotalLength = target.Length() + std::max<std::int64_t>(TryParseLong(length).value_or(0), 0);
    if (!IsAccepted(response.Status))
        throw HTTPRequestStatusException("Status Code:{}:{}", response.Status, response.Message);
}

void HTTPRequestFileDownloader::RequireWhole(const Http::Response& response, Stream& target) const
{
    // A chunked reply stays in memory. What the target holds then, or beyond the server's file, cannot be resumed.
    const bool isInMemory = response.Body.has_value();
    if (isInMemory || target.Length() > response.TotalLength)
        Truncate(target);
    if (isInMemory)
        throw HTTPRequestFileDownloaderException("Response is not empty");
    if (response.GetHeader("content-length").empty() && response.Status != NothingLeft)
        throw HTTPRequestFileDownloaderException("The reply for {} does not tell its length", Url);
    if (target.Length() != response.TotalLength || response.Downloaded != response.TotalLength)
        throw HTTPRequestFileDownloaderException("Got {} of the {} bytes of {}", target.Length(),
                                                 response.TotalLength.load(), Url);
}

void HTTPRequestFileDownloader::SyncDownload()
{
    const auto alive = Self(this);
    SetupConnection();
    SetUrl(Url);
    TriggerOnBeforeStart();
    if (!OutputStream)
        Log::Error("Problem!! no output stream");
    ScopeExit close([this] { Close(); });
    Connect();
    Execute_Blocking();
    if (!IsWhole(*Held()->GetResponse()))
        throw HTTPRequestFileDownloaderException("Response is not empty");
}

void HTTPRequestFileDownloader::SetupConnection()
{
    _resumedFrom = 0;
    auto request = New<Http::Request>("GET");
    request->OutputStream = OutputStream;
    request->BufferSize = std::max(request->BufferSize, BufferSize);
    request->MaxBodySize = Ceiling();
    request->AnswerTimeout = std::chrono::minutes(10);
    request->OnHeadersReceived.Add(this, [this](Http::Request& exchange) {
        const auto response = exchange.GetResponse();
        HTTPStatusCode = response->Status;
        if (response->Status != Whole)
            throw RefusalOf(*response);
    });
    request->OnProgress.Add(this, [this](Http::Request& exchange) { ReportProgress(*exchange.GetResponse()); });
    request->OnComplete.Add(this, [this](Http::Request& exchange) {
        if (State() != States::Cancelled && IsWhole(*exchange.GetResponse()))
            TriggerOnComplete();
    });
    std::lock_guard lock(_mutex);
    _held = std::move(request);
}

void HTTPRequestFileDownloader::SetUrl(std::string url)
{
    Url = std::move(url);
    if (const auto request = Held())
        request->SetUri(Url);
}

void HTTPRequestFileDownloader::Connect()
{
    if (!Held()) {
        SetupConnection();
        if (!Url.empty())
            Held()->SetUri(Url);
    }
    Held()->Connect()->Wait();
}

Ptr<WorkItem> HTTPRequestFileDownloader::Execute(bool async)
{
    const auto request = Held();
    if (!request)
        throw StateError("Connect before executing a download");
    auto exchange = request->SendRequest();
    if (!async) {
        exchange->Wait();
        const std::int64_t total = request->GetResponse()->TotalLength;
        TotalLength = total;
        DownloadedLength = total;
    }
    return exchange;
}

void HTTPRequestFileDownloader::Execute_Blocking()
{
    const auto request = Held();
    if (!request)
        throw StateError("Connect before executing a download");
    request->SendRequest_Blocking();
}

void HTTPRequestFileDownloader::Close()
{
    std::unique_lock lock(_mutex);
    const auto request = std::exchange(_held, nullptr);
    lock.unlock();
    if (request)
        request->CloseConnection();
}

void HTTPRequestFileDownloader::ReportProgress(const Http::Response& response)
{
    // The reply tells its progress once its headers are in, before a partial one has counted what the target held:
    // the counts then start at the resume, not at 0.
    if (response.Status == Partial && response.Downloaded < _resumedFrom)
        return;
    DownloadedLength = response.Downloaded.load();
    TotalLength = response.TotalLength.load();
    TriggerOnProgressChanged();
}

Ptr<Http::Request> HTTPRequestFileDownloader::Held() const
{
    std::lock_guard lock(_mutex);
    return _held;
}

HTTPRequestFileDownloaderException HTTPRequestFileDownloader::RefusalOf(const Http::Response& response) const
{
    return {"HTTP response error: {0} {1}:{2}", response.Status, response.Message, Url};
}

Ptr<Http::Request> HTTPRequestFileDownloader::NewRequest(const Ptr<Stream>& target)
{
    auto request = New<Http::Request>("GET", Url);
    request->OutputStream = target;
    // A stream reads in the downloader's blocks; a file in the client's own.
    if (OutputPath.empty())
        request->BufferSize = BufferSize;
    request->MaxBodySize = Ceiling();
    // A file may be large, but not endless: the whole of it arrives within ten minutes, or the attempt ends.
    request->AnswerTimeout = std::chrono::minutes(10);
    request->OnProgress.Add(this, [this](Http::Request& exchange) { ReportProgress(*exchange.GetResponse()); });

    std::lock_guard lock(_mutex);
    _request = request;
    if (HasEnded())
        request->Cancel();
    return request;
}

std::optional<std::chrono::steady_clock::time_point> HTTPRequestFileDownloader::ExchangeBegan() const
{
    const auto began = _exchangeBegan.load();
    if (began == std::chrono::steady_clock::time_point::min())
        return std::nullopt;
    return began;
}

void HTTPRequestFileDownloader::Cancel()
{
    // The state comes first, so that the failure of the exchange is not reported as one.
    TriggerOnCancelled();
    std::unique_lock lock(_mutex);
    const auto running = _request.Lock();
    const auto held = _held;
    lock.unlock();
    for (const auto& request : {running, held})
        if (request)
            request->Cancel();
    Log::Info("<Color=red>Told to cancel</Color>");
}

}
