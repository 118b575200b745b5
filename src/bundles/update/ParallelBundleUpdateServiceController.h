#pragma once

#include "bundles/update/BundleUpdateServiceController.h"
#include "bundles/update/ParallelBundleUpdateService.h"

namespace Vessa::WebService {

class BundleUpdateServiceCheckForUpdateProgress;
class BundleUpdateServiceSetupProgress;

/// How scene objects reach a parallel service. Until it is initialised each operation only warns, and those with an
/// answer give none.
class ParallelBundleUpdateServiceController
    : public AbstractBundleUpdateServiceController<ParallelBundleUpdateService> {
public:
    void ActivateInitialDownload();
    void ActivateBackgroundDownload();
    void DownloadBundle(const BundleUpdateService::Tags& bundleTags);
    Ptr<BundleDownloadRequest> RequestBundle(const BundleUpdateService::Tags& bundleTags);
    Ptr<BundleUpdateServiceSetupProgress> GetSetupProgress();
    Ptr<BundleUpdateServiceCheckForUpdateProgress> GetCheckForUpdateProgress();
    Ptr<BundleDownloadProgress> GetInitialDownloadProgress();
    Ptr<BundleDownloadProgress> GetInitialBundleProgress();
    Ptr<BundleDownloadProgress> GetUpdatedBundleProgress();
    Ptr<BundleDownloadProgress> GetBundleDownloadProgress(const BundleUpdateService::Tags& bundleTags);

protected:
    std::string_view TypeName() const override { return "ParallelBundleUpdateServiceController"; }
};

/// A controller that is its own launching handler: once initialised it takes the service's hooks and starts set-up.
class SimplifiedParallelBundleUpdateServiceController : public ParallelBundleUpdateServiceController {
public:
    SimplifiedParallelBundleUpdateServiceController();

    Ptr<WebService::ParallelBundleUpdateService> GetParallelBundleUpdateService() const;
    void SetParallelBundleUpdateService(Ptr<WebService::ParallelBundleUpdateService> service);

    using ParallelBundleUpdateServiceController::ApplySettings;
    /// The one service of those settings, with this component as its handler.
    Ptr<WebService::ParallelBundleUpdateService> ApplySettings(const std::string& updateServiceDmName,
                                                               const CheckForUpdateSettings& settings,
                                                               const std::string& bundleName, bool autoSetup);
    /// The same, asking the update server through the given service.
    Ptr<WebService::ParallelBundleUpdateService>
    ApplySettings(const Ptr<GeneralBundleUpdateServiceWebService>& updateServiceWS,
                  const CheckForUpdateSettings& settings, const std::string& bundleName, bool autoSetup);

    // The launch, on the main thread.
    virtual void OnInitStart() {}
    virtual void OnInitComplete() {}
    virtual void OnSetupStart() {}
    virtual void OnSetupFailure() {}
    virtual void OnSetupComplete() {}
    virtual void OnCheckForUpdateStart() {}
    virtual void OnCheckForUpdateFailure() {}
    virtual void OnCheckForUpdateComplete() {}
    virtual void OnInitialDownloadStart() {}
    virtual void OnInitialDownloadFailure() {}
    virtual void OnInitialDownloadComplete() {}
    virtual void OnNotEnoughContentToProceedAndNoInternetConnection() {}
    virtual void OnEnterGame() {}

protected:
    std::string_view TypeName() const override { return "SimplifiedParallelBundleUpdateServiceController"; }
    void OnAwake() override { OnInitStart(); }
    void OnInit() override;

private:
    class Relay;
    /// The hooks reach this component from now on.
    void Attach();
    /// The service holds its handler as a shared object; this one hands the hooks on while the component lives.
    Ptr<Relay> _relay;
};

}
