/*
 * Gives scene components guarded access to a parallel bundle update service and, in the second
 * class, launches it. The forwarding methods check IsInitialized() first, then call the service or
 * read one of its progress objects. The launching class makes a relay in its constructor and hands
 * that, not itself, to the service. Attach connects the relay to the component, so it has to run
 * before anything that can raise a hook; hooks then travel from the service through the relay to
 * the component's virtual methods.
 */
#include "bundles/update/ParallelBundleUpdateServiceController.h"

#include "bundles/update/BundleDownloadRequest.h"

namespace Vessa::WebService {

void ParallelBundleUpdateServiceController::ActivateInitialDownload()
{
    // An early request is dropped with a warning and not kept for later, so the caller has to ask
    // again after initialisation. The test comes first because the service is used right below.
    if (!IsInitialized())
        return Warn("cannot execute ActivateInitialDownload(), it is not initialized!");
    GetBundleUpdateService()->ActivateInitialDownload();
}

void ParallelBundleUpdateServiceController::ActivateBackgroundDownload()
{
    if (!IsInitialized())
        return Warn("cannot execute ActivateBackgroundDownload(), it is not initialized!");
    GetBundleUpdateService()->ActivateBackgroundDownload();
}

void ParallelBundleUpdateServiceController::DownloadBundle(const BundleUpdateService::Tags& bundleTags)
{
    if (!IsInitialized())
        return Warn("cannot execute DownloadBundle(), it is not initialized!");
    GetBundleUpdateService()->DownloadBundle(bundleTags);
}

Ptr<BundleDownloadRequest>
ParallelBundleUpdateServiceController::RequestBundle(const BundleUpdateService::Tags& bundleTags)
{
    if (!IsInitialized()) {
        Warn("cannot execute RequestBundle(), it is not initialized!");
        // Null here means that the request was never passed on, not that a download failed.
        return nullptr;
    }
    return GetBundleUpdateService()->RequestBundle(bundleTags);
}

Ptr<BundleUpdateServiceSetupProgress> ParallelBundleUpdateServiceController::GetSetupProgress()
{
    if (!IsInitialized()) {
        Warn("cannot execute GetSetupProgress(), it is not initialized!");
        return nullptr;
    }
    // Reads the pointer that the service holds at this moment; a caller that keeps the result
    // won't notice if the service puts another object there later.
    return GetBundleUpdateService()->NewSetupProgress;
}

Ptr<BundleUpdateServiceCheckForUpdateProgress> ParallelBundleUpdateServiceController::GetCheckForUpdateProgress()
{
    if (!IsInitialized()) {
        Warn("cannot execute GetCheckForUpdateProgress(), it is not initialized!");
        return nullptr;
    }
    return GetBundleUpdateService()->NewCheckForUpdateProgress;
}

Ptr<BundleDownloadProgress> ParallelBundleUpdateServiceController::GetInitialDownloadProgress()
{
    if (!IsInitialized()) {
        Warn("cannot execute GetInitialDownloadProgress(), it is not initialized!");
        return nullptr;
    }
    return GetBundleUpdateService()->InitialDownloadDownloadProgress;
}

Ptr<BundleDownloadProgress> ParallelBundleUpdateServiceController::GetInitialBundleProgress()
{
    if (!IsInitialized()) {
        Warn("cannot execute GetInitialBundleProgress(), it is not initialized!");
        return nullptr;
    }
    return GetBundleUpdateService()->InitialBundleDownloadProgress;
}

Ptr<BundleDownloadProgress> ParallelBundleUpdateServiceController::GetUpdatedBundleProgress()
{
    if (!IsInitialized()) {
        Warn("cannot execute GetUpdatedBundleProgress(), it is not initialized!");
        return nullptr;
    }
    return GetBundleUpdateService()->UpdatedBundleDownloadProgress;
}

Ptr<BundleDownloadProgress>
ParallelBundleUpdateServiceController::GetBundleDownloadProgress(const BundleUpdateService::Tags& bundleTags)
{
    if (!IsInitialized()) {
        Warn("cannot execute GetBundleDownloadProgress(), it is not initialized!");
        return nullptr;
    }
    return GetBundleUpdateService()->GetBundleDownloadProgress(bundleTags);
}

// A hook goes on as a pointer to a member of the owner. Calling a virtual method through such a
// pointer still picks the override, so a subclass's OnSetupStart runs although
// &Owner::OnSetupStart is named here. A new hook needs an override in this class and a virtual
// method in the owner.
class SimplifiedParallelBundleUpdateServiceController::Relay : public Object,
                                                               public IParallelBundleUpdateServiceLaunchingHandler {
public:
    using Owner = SimplifiedParallelBundleUpdateServiceController;
    using Hook = void (Owner::*)();

    /// Skips the hooks once the component has gone.
    std::function<void(Hook)> HandOn;

    /// The component's own request to be initialised.
    void Init() override { Hand(&Owner::Init); }
    void OnSetupStart() override { Hand(&Owner::OnSetupStart); }
    void OnSetupFailure() override { Hand(&Owner::OnSetupFailure); }
    void OnSetupComplete() override { Hand(&Owner::OnSetupComplete); }
    void OnCheckForUpdateStart() override { Hand(&Owner::OnCheckForUpdateStart); }
    void OnCheckForUpdateFailure() override { Hand(&Owner::OnCheckForUpdateFailure); }
    void OnCheckForUpdateComplete() override { Hand(&Owner::OnCheckForUpdateComplete); }
    void OnInitialDownloadStart() override { Hand(&Owner::OnInitialDownloadStart); }
    void OnInitialDownloadFailure() override { Hand(&Owner::OnInitialDownloadFailure); }
    void OnInitialDownloadComplete() override { Hand(&Owner::OnInitialDownloadComplete); }
    void OnNotEnoughContentToProceedAndNoInternetConnection() override
    {
        Hand(&Owner::OnNotEnoughContentToProceedAndNoInternetConnection);
    }
    void OnEnterGame() override { Hand(&Owner::OnEnterGame); }

private:
    void Hand(Hook hook) const
    {
        // HandOn is empty until Attach has run, and calling an empty std::function throws. Hooks
        // that come earlier are dropped.
        if (HandOn)
            HandOn(hook);
    }
};

// Relay is merely declared in the header, so the constructor has to stand below its definition.
// Made this early, the relay can hold a service before Attach connects it.
SimplifiedParallelBundleUpdateServiceController::SimplifiedParallelBundleUpdateServiceController()
    : _relay(New<Relay>())
{
}

// The service is kept in a field that the relay inherits, so code that is given just the relay
// finds it there too. The component has no copy of its own.
Ptr<ParallelBundleUpdateService> SimplifiedParallelBundleUpdateServiceController::GetParallelBundleUpdateService() const
{
    return _relay->ParallelBundleUpdateService;
}

void SimplifiedParallelBundleUpdateServiceController::SetParallelBundleUpdateService(
    Ptr<ParallelBundleUpdateService> service)
{
    _relay->ParallelBundleUpdateService = std::move(service);
}

void SimplifiedParallelBundleUpdateServiceController::Attach()
{
    // The lambda captures a plain this, which is why it is wrapped in Weak. Running Attach again
    // replaces HandOn and adds no second receiver, so ApplySettings followed by OnInit still
    // delivers a hook once.
    _relay->HandOn = Weak(this, [this](Relay::Hook hook) { (this->*hook)(); });
}

Ptr<ParallelBundleUpdateService>
SimplifiedParallelBundleUpdateServiceController::ApplySettings(const std::string& updateServiceDmName,
                                                               const CheckForUpdateSettings& settings,
                                                               const std::string& bundleName, bool autoSetup)
{
    // Connected first, since a hook raised while ApplySettings runs would otherwise find HandOn
    // empty and be lost.
    Attach();
    return IParallelBundleUpdateServiceLaunchingHandlerExtensions::ApplySettings(_relay, updateServiceDmName, settings,
                                                                                 bundleName, autoSetup);
}

Ptr<ParallelBundleUpdateService> SimplifiedParallelBundleUpdateServiceController::ApplySettings(
    const Ptr<GeneralBundleUpdateServiceWebService>& updateServiceWS, const CheckForUpdateSettings& settings,
    const std::string& bundleName, bool autoSetup)
{
    Attach();
    return IParallelBundleUpdateServiceLaunchingHandlerExtensions::ApplySettings(_relay, updateServiceWS, settings,
                                                                                 bundleName, autoSetup);
}

// A subclass that overrides this has to call it, or the relay is not registered and set-up is not
// started here.
void SimplifiedParallelBundleUpdateServiceController::OnInit()
{
    Attach();
    // The handler is in place before SetupAsync, so the first set-up hook has a receiver.
    // OnInitComplete runs between the two, which lets a subclass act before set-up begins.
    GetBundleUpdateService()->SetLaunchingHandler(_relay);
    OnInitComplete();
    SetupAsync();
}

}

// Names Component directly; the class template that stands between the two is left out of the
// described chain.
DESCRIBE(Vessa::WebService::ParallelBundleUpdateServiceController)
{
    Base<Component>();
}

DESCRIBE(Vessa::WebService::SimplifiedParallelBundleUpdateServiceController)
{
    Base<Vessa::WebService::ParallelBundleUpdateServiceController>();
}
