/*
 * Reads a file by web request and has the owner's callback turn the answer into an asset. Load
 * polls the request, then steps the callback's routine by hand, so that it can watch Unloaded,
 * scale the progress and put the identifier before any error text. Failures go through ThrowError.
 */
#include "bundles/loaders/WWWLoader.h"

#include "bundles/loaders/LoaderDebugger.h"
#include "engine/web/WebRequest.h"
#include "runtime/Error.h"

namespace Vessa::Loader {

void WWWLoader::Report(float progress)
{
    Progress = progress;
    if (SetProgress)
        SetProgress(progress);
}

void WWWLoader::ThrowError(const std::string& text)
{
    Report(1);
    // Throwing and catching here gives an exception_ptr to store; the same exception then goes on
    // to the caller.
    try {
        throw StateError("{}", text);
    } catch (...) {
        Error = std::current_exception();
        throw;
    }
}

Routine WWWLoader::Load(Ptr<WWWLoader> loader)
{
    constexpr ContinueAfterSeconds Wait{0.1f};
    if (!loader->CreateWebRequest)
        loader->ThrowError(loader->Identifier + " CreateWebRequest not setup");
    // A reference to the shared settings, so a change made during the reading still counts for the
    // later check.
    const auto& simulated = LoaderDebugger::CurrentSettings;
    std::string address = loader->FilePath.starts_with("jar:") ? loader->FilePath : "file://" + loader->FilePath;
    if (simulated && simulated->SimulateWWWError)
        address = "Simulated WWWError";
    Ptr<WebRequest> request = loader->CreateWebRequest(address);
    while (true) {
        // Checked before IsDone, so an unloaded loader makes no asset even of a finished request.
        if (loader->Unloaded) {
            request->Abort();
            co_return;
        }
        if (request->IsDone())
            break;
        loader->Report(request->Progress() / 2);
        co_yield Wait;
    }
    if (!request->Succeeded())
        loader->ThrowError(loader->Identifier + " " + request->ErrorText());
    if (simulated && simulated->SimulateCreateAssetError)
        loader->ThrowError(loader->Identifier + " Simulated CreateAssetFromWWW");
    if (loader->CreateAssetFromWebRequest) {
        const Routine making = loader->CreateAssetFromWebRequest(request);
        while (true) {
            if (loader->Unloaded)
                co_return;
            bool hasMore = false;
            // Only the step is guarded: an error from the owner's routine is thrown anew as a
            // StateError with the identifier in front.
            try {
                hasMore = making.Step();
            } catch (const std::exception& error) {
                loader->ThrowError(fmt::format("{} {}", loader->Identifier, error.what()));
            }
            if (!hasMore)
                break;
            // A number is progress, not something to wait for: 0.5 reports 0.725, and the next
            // step follows after the short wait.
            if (const auto* fraction = std::get_if<float>(&making.Current())) {
                loader->Report(0.5f + 0.45f * *fraction);
                co_yield Wait;
            } else {
                // Whatever else it waits for, the load waits for too.
                co_yield making.Current();
            }
        }
    }
    loader->Report(1);
}

}
