#include "net/download/HttpDownloadRequest.h"

#include "foundation/io/StoragePath.h"
#include "net/HttpRequest.h"
#include "net/download/HttpDownloadControl.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/formats/Digest.h"
#include "runtime/io/File.h"
#include "runtime/time/Clock.h"

namespace Vessa::Net {
namespace {
/// Eight characters, a point and three; capital letters when the system has no secure random source.
std::string RandomFileName()
{
    try {
        return Digest::SecureRandomText("abcdefghijklmnopqrstuvwxyz0123456789", 11).insert(8, ".");
    } catch (const std::exception& error) {
        Log::Warning("No secure random source for a download's name: {}", error.what());
        return HttpDownloadRequest::RandomString(11);
    }
}
}

std::string HttpDownloadRequest::RandomString(int size, int seed)
{
    Random random(seed != 0 ? seed : Clock::Now().Ticks());
    std::string text;
    for (int i = 0; i < size; ++i)
        text += static_cast<char>('A' + random.Next(26));
    return text;
}

const std::string& HttpDownloadRequest::LocalPath()
{
    if (_localPath.empty())
        _localPath = IO::StoragePath::Instance()->GetTemporaryPath(RandomFileName() + ".tmp");
    return _localPath;
}

void HttpDownloadRequest::SetLocalPath(const OptionalText& path)
{
    _localPath = path ? IO::StoragePath::Instance()->GetSecureDocumentPath(*path) : "";
}

float HttpDownloadRequest::Progress() const
{
    return HttpRequest ? HttpRequest->Progress.load() : 0;
}

void HttpDownloadRequest::Send()
{
    if (!HttpRequest)
        HttpRequest = New<Net::HttpRequest>();
    const auto control = HttpDownloadController ? HttpDownloadController.Lock() : HttpDownloadControl::Instance();
    control->AddRequest(Self(this));
    control->Call();
}

void HttpDownloadRequest::Finish(bool hasArrived)
{
    IsComplete = true;
    if (const Handler& handler = hasArrived && Save() ? SuccessHandler : FailureHandler)
        handler(*this);
}

bool HttpDownloadRequest::Save()
{
    try {
        File::WriteAllBytes(LocalPath(), std::exchange(HttpRequest->Data, {}));
        return true;
    } catch (const std::exception& error) {
        Log::Warning("The download cannot be saved to {}: {}", LocalPath(), error.what());
        return false;
    }
}

}
