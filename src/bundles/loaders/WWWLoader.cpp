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
    // An error ends the progress too.
    const auto fail = [&loader](const std::string& text) {
        if (loader.SetProgress)
            loader.SetProgress(1);
        return StateError("{}", text);
    };
    if (simulated && simulated->SimulateWWWError)
        throw fail(loader.Identifier + " Simulated WWWError");
    if (!request->Succeeded())
        throw fail(loader.Identifier + " " + request->ErrorText());
    if (simulated && simulated->SimulateCreateAssetError)
        throw fail(loader.Identifier + " Simulated CreateAssetFromWWW");
    if (loader.CreateAssetFromWebRequest) {
        if (loader.SetProgress)
            loader.SetProgress(0.5f);
        try {
            loader.CreateAssetFromWebRequest(*request);
        } catch (const std::exception& error) {
            throw fail(fmt::format("{} {}", loader.Identifier, error.what()));
        }
    }
    if (loader.SetProgress)
        loader.SetProgress(1);
}

}
