#pragma once

#include "runtime/OptionalText.h"
#include "runtime/Ptr.h"

#include <atomic>

namespace Vessa::Net {

class HttpDownloadControl;
class HttpRequest;

/// A download that waits its turn in a HttpDownloadControl and is saved whole. Its handlers run on a worker.
class HttpDownloadRequest : public Object {
public:
    using Handler = std::function<void(HttpDownloadRequest&)>;
    using ProgressReport = std::function<void(HttpDownloadRequest&, float)>;

    std::string Url;
    /// After the body was saved.
    Handler SuccessHandler;
    Handler FailureHandler;
    ProgressReport ProgressHandler;
    /// The default queue when empty.
    WeakPtr<HttpDownloadControl> HttpDownloadController;
    Ptr<Net::HttpRequest> HttpRequest;
    int Id = 0;
    /// A request that is switched off is skipped when its turn comes.
    std::atomic<bool> Enabled = false;
    std::atomic<bool> IsComplete = false;

    /// Unless one was set, a new file in the temporary folder.
    const std::string& LocalPath();
    /// The path is taken inside the secure documents folder.
    void SetLocalPath(const OptionalText& path);

    float Progress() const;
    void Send();

    /// `size` capital letters, drawn from a generator seeded with `seed`, or from the clock when it is 0.
    static std::string RandomString(int size, int seed = 0);

private:
    friend class HttpDownloadControl;

    void Finish(bool hasArrived);
    [[nodiscard]] bool Save();

    std::string _localPath;
};

}
