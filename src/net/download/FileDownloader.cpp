#include "net/download/FileDownloader.h"

#include "net/NetworkStatus.h"
#include "net/download/HTTPRequestFileDownloader.h"
#include "net/download/WWWFileDownloader.h"
#include "runtime/time/Clock.h"

namespace Vessa::Net::FileDownloader {
namespace {
bool IsFinal(States state)
{
    return state == States::Complete || state == States::Cancelled || state == States::Failed;
}
}

FileDownloader::FileDownloader(std::string url, std::string outputPath, Ptr<Stream> outputStream)
    : Url(std::move(url)), OutputPath(std::move(outputPath)), OutputStream(std::move(outputStream))
{
}

bool FileDownloader::HasEnded() const
{
    return IsFinal(_state);
}

float FileDownloader::Progress() const
{
    const std::int64_t total = TotalLength;
    return total > 0 ? static_cast<float>(DownloadedLength) / static_cast<float>(total) : 0;
}

float FileDownloader::TimeElapsed() const
{
    if (StartTime() == DateTime())
        return 0;
    return static_cast<float>(((HasEnded() ? CompleteTime() : Clock::Now()) - StartTime()).TotalSeconds());
}

float FileDownloader::BytesPerSecond() const
{
    const float seconds = TimeElapsed();
    return seconds <= 0 ? 0 : static_cast<float>(_state == States::Complete ? TotalLength : DownloadedLength) / seconds;
}

bool FileDownloader::IsInternetConnectionAvailable()
{
    return NetworkStatus::HaveNetwork();
}

/// False when the run has ended already.
bool FileDownloader::MoveTo(States state)
{
    for (States present = _state; !IsFinal(present);) {
        if (IsFinal(state))
            _completeTime = Clock::Now();
        if (_state.compare_exchange_weak(present, state))
            return true;
    }
    return false;
}

void FileDownloader::TriggerOnBeforeStart()
{
    _startTime = Clock::Now();
    _state = States::Start;
    OnBeforeStart.Raise(*this);
}

void FileDownloader::TriggerOnAfterStart()
{
    if (MoveTo(States::Connecting))
        OnAfterStart.Raise(*this);
}

void FileDownloader::TriggerOnProgressChanged()
{
    if (MoveTo(States::Downloading))
        OnProgressChanged.Raise(*this);
}

void FileDownloader::TriggerOnComplete()
{
    if (MoveTo(States::Complete))
        OnComplete.Raise(*this);
}

void FileDownloader::TriggerOnCancelled()
{
    if (MoveTo(States::Cancelled))
        OnCancelled.Raise(*this);
}

void FileDownloader::TriggerOnError(std::exception_ptr error)
{
    if (MoveTo(States::Failed))
        OnError.Raise(*this, std::move(error));
}

Ptr<FileDownloader> FileDownloaderFactory::Create(std::string url, std::string outputPath, bool allowWWW)
{
    if (allowWWW)
        return New<WWWFileDownloader>(std::move(url), std::move(outputPath));
    return New<HTTPRequestFileDownloader>(std::move(url), std::move(outputPath));
}

}
