#pragma once

#include "runtime/Enum.h"
#include "runtime/Signal.h"
#include "runtime/time/DateTime.h"

class Stream;

namespace Vessa::Net::FileDownloader {

enum class States { Idle = 0, Start = 1, Connecting = 2, Downloading = 3, Complete = 4, Cancelled = -1, Failed = -2 };
DESCRIBE_ENUM(States, Idle, Start, Connecting, Downloading, Complete, Cancelled, Failed)

/// Fetches one address into a file or a stream. A run ends once, as Complete, Cancelled or Failed, and no event
/// follows that. Any thread may subscribe, read the state and the figures, and cancel.
class FileDownloader : public Object {
public:
    std::string Url;
    /// The target is the file when there is a path, else the stream, which stays the caller's to close.
    std::string OutputPath;
    Ptr<Stream> OutputStream;
    int BufferSize = 32768;
    /// The size that the file is known to have, when it is: a reply that announces or sends more is refused. Without
    /// it a file may hold up to MaxLength.
    std::int64_t ExpectedLength = 0;
    static constexpr std::int64_t MaxUnknownLength = 512LL * 1024 * 1024;
    std::int64_t MaxLength = MaxUnknownLength;
    /// The most that the reply may hold.
    std::int64_t Ceiling() const { return ExpectedLength > 0 ? ExpectedLength : MaxLength; }

    /// Of the whole file, so a resumed download does not start at 0.
    std::atomic<std::int64_t> TotalLength = 0;
    std::atomic<std::int64_t> DownloadedLength = 0;

    Signal<FileDownloader&> OnBeforeStart;
    Signal<FileDownloader&> OnAfterStart;
    Signal<FileDownloader&> OnProgressChanged;
    Signal<FileDownloader&> OnComplete;
    Signal<FileDownloader&> OnCancelled;
    Signal<FileDownloader&, std::exception_ptr> OnError;

    virtual void Download() = 0;
    virtual void Cancel() = 0;

    States State() const { return _state; }
    bool HasEnded() const;
    virtual float Progress() const;
    DateTime StartTime() const { return _startTime; }
    DateTime CompleteTime() const { return _completeTime; }
    /// Seconds.
    float TimeElapsed() const;
    float BytesPerSecond() const;
    /// What the reachability checks last found, at each call.
    static bool IsInternetConnectionAvailable();

protected:
    FileDownloader(std::string url, std::string outputPath, Ptr<Stream> outputStream);

    void TriggerOnBeforeStart();
    void TriggerOnAfterStart();
    void TriggerOnProgressChanged();
    void TriggerOnComplete();
    void TriggerOnCancelled();
    void TriggerOnError(std::exception_ptr error);

private:
    bool MoveTo(States state);

    std::atomic<States> _state = States::Idle;
    std::atomic<DateTime> _startTime;
    std::atomic<DateTime> _completeTime;
};

using IFileDownloader = FileDownloader;

namespace FileDownloaderFactory {
/// One over the engine's web request when `allowWWW`, else one over the game's own client. It is not started.
Ptr<FileDownloader> Create(std::string url, std::string outputPath, bool allowWWW = false);

/// A downloader of the given kind for the file or the stream; it is not started.
template <std::derived_from<FileDownloader> T> Ptr<T> Create(std::string url, std::string outputPath)
{
    auto downloader = New<T>();
    downloader->Url = std::move(url);
    downloader->OutputPath = std::move(outputPath);
    return downloader;
}
template <std::derived_from<FileDownloader> T> Ptr<T> Create(std::string url, Ptr<Stream> outputStream)
{
    auto downloader = New<T>();
    downloader->Url = std::move(url);
    downloader->OutputStream = std::move(outputStream);
    return downloader;
}
}

}
