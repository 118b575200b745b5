#pragma once

#include "net/download/FileDownloader.h"
#include "runtime/Routine.h"

class WebRequest;

namespace Vessa::Net::FileDownloader {

class WWWFileDownloaderException : public Error {
public:
    using Error::Error;
};

/// Downloads with the engine's web request: the whole body is held in memory and then written to the file in one
/// piece. Any thread may start it; it runs, and raises its events, on the main thread, and keeps itself alive
/// meanwhile. Started on the main thread, it sends its request and reports its first progress before `Download`
/// returns; from another thread, it starts at the dispatcher's next turn.
class WWWFileDownloader : public FileDownloader {
public:
    explicit WWWFileDownloader(std::string url = {}, std::string outputPath = {});
    /// Throws NotSupportedError: the body is written to a file in one piece, never to a stream.
    WWWFileDownloader(std::string url, Ptr<Stream> outputStream);

    void Download() override;
    void Cancel() override { _isCancelled = true; }
    float Progress() const override { return _progress; }

    static Signal<const std::string&>& LogMessage();

private:
    void Start();
    /// Reports the progress of a request that runs on; false once it is done or cancelled.
    bool Look(WebRequest& request);
    Routine Watch(Ptr<WebRequest> request);
    void End(WebRequest& request);
    void Finish(WebRequest& request);
    void LogPhase(std::string phase, std::string status = {}, std::int64_t received = 0) const;

    int _requestId = 0;
    std::atomic<bool> _isCancelled = false;
    std::atomic<float> _progress = 0;
};

}
