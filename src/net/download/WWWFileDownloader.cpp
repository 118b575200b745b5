#include "net/download/WWWFileDownloader.h"

#include "engine/web/WebRequest.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "net/NetworkThreads.h"
#include "net/RequestLogLine.h"
#include "runtime/formats/Uri.h"
#include "runtime/io/File.h"

namespace Vessa::Net::FileDownloader {

WWWFileDownloader::WWWFileDownloader(std::string url, std::string outputPath)
    : FileDownloader(std::move(url), std::move(outputPath), nullptr)
{
}

WWWFileDownloader::WWWFileDownloader(std::string url, Ptr<Stream> outputStream)
    : FileDownloader(std::move(url), {}, std::move(outputStream))
{
    throw NotSupportedError("WWW does not support streaming!");
}

void WWWFileDownloader::Download()
{
    if (OutputStream)
        throw NotSupportedError("WWW does not support streaming!");
    _isCancelled = false;
    if (const auto dispatcher = Threading::UIThreadDispatcher::Instance())
        dispatcher->InvokeOrEnqueueOnMainThread(Keep(this, &WWWFileDownloader::Start));
}

void WWWFileDownloader::Start()
{
    static int counter = 0;
    TriggerOnBeforeStart();
    _requestId = ++counter;
    LogPhase("START");
    TriggerOnAfterStart();

    const auto request = WebRequest::Get(Url);
    request->MaxBodySize = Ceiling();
    request->Send();
    if (Look(*request))
        HandToMainThread(Watch(request));
    else
        End(*request);
}

bool WWWFileDownloader::Look(WebRequest& request)
{
    if (request.IsDone() || _isCancelled)
        return false;
    _progress = request.Progress();
    TriggerOnProgressChanged();
    return true;
}

Routine WWWFileDownloader::Watch(Ptr<WebRequest> request)
{
    do
        co_yield EndOfFrame{};
    while (Look(*request));
    End(*request);
}

void WWWFileDownloader::End(WebRequest& request)
{
    try {
        Finish(request);
    } catch (const std::exception& error) {
        LogPhase("ERROR", FullText(error));
        TriggerOnError(std::make_exception_ptr(WWWFileDownloaderException(error.what())));
    }
}

void WWWFileDownloader::Finish(WebRequest& request)
{
    if (!request.ErrorText().empty())
        throw Error(request.ErrorText());
    if (_isCancelled) {
        request.Abort();
        LogPhase("CANCEL", "0", std::ssize(request.Data()));
        TriggerOnCancelled();
        return;
    }
    TotalLength = DownloadedLength = std::ssize(request.Data());
    File::WriteAllBytes(OutputPath, request.Data());
    _progress = 1;
    LogPhase("END", "200", DownloadedLength);
    TriggerOnComplete();
}

void WWWFileDownloader::LogPhase(std::string phase, std::string status, std::int64_t received) const
{
    if (const auto uri = Uri::TryParse(Url); uri && !LogMessage().IsEmpty())
        LogMessage().Raise(RequestLogLine{uri->Host(), uri->Port(), "GET", "WWW", _requestId, uri->PathAndQuery(), 0,
                                          std::move(phase), std::move(status), received}
                               .ToString());
}

Signal<const std::string&>& WWWFileDownloader::LogMessage()
{
    static Signal<const std::string&> logMessage;
    return logMessage;
}

}
