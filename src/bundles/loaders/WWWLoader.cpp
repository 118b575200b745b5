#include "bundles/loaders/WWWLoader.h"

#include "bundles/loaders/LoaderDebugger.h"
#include "engine/web/WebRequest.h"
#include "runtime/Error.h"

namespace Vessa::Loader {

/// Reading is the first half of the progress, making the asset the second; a failure leaves as a StateError.
Routine WWWLoader::Load(WWWLoader loader)
{
    const std::string address = loader.FilePath.starts_with("jar:") ? loader.FilePath : "file://" + loader.FilePath;
    const auto request = WebRequest::Get(address);
    request->Send();
    while (!request->IsDone()) {
        if (loader.SetProgress)
            loader.SetProgress(request->Progress() / 2);
        co_yield Ptr<Operation>(request);
    }
    const auto& simulated = LoaderDebugger::CurrentSettings;
    if (!request->Succeeded() || (simulated && simulated->SimulateWWWError))
        throw StateError("{} {}", loader.Identifier,
                         request->Succeeded() ? std::string("Simulated WWW error") : request->ErrorText());
    if (loader.CreateAssetFromWebRequest) {
        if (loader.SetProgress)
            loader.SetProgress(0.5f);
        try {
            if (simulated && simulated->SimulateCreateAssetError)
                throw StateError("Simulated create-asset error");
            loader.CreateAssetFromWebRequest(*request);
        } catch (const std::exception& error) {
            throw StateError("{} {}", loader.Identifier, error.what());
        }
    }
    if (loader.SetProgress)
        loader.SetProgress(1);
}

}
