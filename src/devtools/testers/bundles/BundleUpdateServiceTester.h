#pragma once

#include "bundles/update/BundleUpdateServiceController.h"

namespace Vessa::WebService {

class BundleUpdateServiceDebugger;
class ExtendedBundleUpdateService;
class ParallelBundleUpdateService;
class ParallelBundleUpdateServiceDebugger;

/// Drives one bundle update service by hand: the developer flips a toggle, and the next frame runs its operation once
/// (in the order `Reset`, `Setup`, `CheckForUpdate`, `DownloadUpdate`, `CheckTag`); the results go back into the
/// fields. A tester hands the service it makes to the debugger panel on its object, when there is one.
class AbstractBundleUpdateServiceTester : public AbstractBundleUpdateServiceController<BundleUpdateService> {
public:
    /// Comma-separated; empty is every bundle.
    std::string Tag;
    bool Setup = false;
    bool CheckForUpdate = false;
    bool DownloadUpdate = false;
    bool CheckTag = false;
    bool Reset = false;
    /// The tags still incomplete after the last check.
    std::vector<std::string> Results;
    std::string IsBundleReady;
    bool IsCheckDone = true;
    bool IsDownloadDone = true;

    virtual Handle<Component> GetDebugger() = 0;
    virtual void UpdateTagReadyState();
    virtual void SetupBundleUpdateService();
    virtual void StartCheckForUpdate();
    /// Copies the three time-outs into the service's; each tester adds its download.
    virtual void StartDownloadUpdate();
    /// Main-thread tasks that end once their flag is set again.
    virtual Routine WaitForCheckComplete(std::function<void()> completeCallback);
    virtual Routine WaitForDownloadComplete();

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    std::string_view TypeName() const override { return "AbstractBundleUpdateServiceTester"; }
    /// `Tag` split at commas; none when it is empty.
    std::vector<std::string> TagList() const;
    /// Hands the service to the debugger beside the tester, which keeps it weakly.
    template <class D, class S> void Feed(const Ptr<S>& service)
    {
        if (const Handle<D> debugger = GetComponent<D>())
            debugger->SetBundleUpdateService(service);
    }

private:
    static Routine WaitForCheck(Handle<AbstractBundleUpdateServiceTester> self, std::function<void()> completeCallback);
    static Routine WaitForDownload(Handle<AbstractBundleUpdateServiceTester> self);
};

/// Tests the plain service, downloading by tags.
class BundleUpdateServiceTester : public AbstractBundleUpdateServiceTester {
public:
    Handle<Component> GetDebugger() override;
    void StartDownloadUpdate() override;
    void StartDownloadByTags();

protected:
    Ptr<BundleUpdateService> CreateBundleUpdateService(const std::string& bundleUpdateServiceDmName,
                                                       const CheckForUpdateSettings& settings,
                                                       const std::string& bundleName, bool autoSetup) override;
    void OnInit() override {}
    void OnUpdate() override {}
    std::string_view TypeName() const override { return "BundleUpdateServiceTester"; }
};

/// Tests the developer tools' service, downloading by tags or by bundle type.
class ExtendedBundleUpdateServiceTester : public BundleUpdateServiceTester {
public:
    std::string Type;
    bool DownloadByType = false;

    void StartDownloadUpdate() override;
    void StartDownloadByType();

protected:
    Ptr<BundleUpdateService> CreateBundleUpdateService(const std::string& bundleUpdateServiceDmName,
                                                       const CheckForUpdateSettings& settings,
                                                       const std::string& bundleName, bool autoSetup) override;
    std::string_view TypeName() const override { return "ExtendedBundleUpdateServiceTester"; }
};

/// Tests the service that the game runs, with its two download streams.
class ParallelBundleUpdateServiceTester : public AbstractBundleUpdateServiceTester {
public:
    /// The tester takes no action on it.
    std::string Type;
    bool ActivateInitialDownload = false;
    bool ActivateAllDownload = false;

    /// False until the update hook has run once.
    bool IsReady() const { return _isReady; }
    /// The controller's service when it is the parallel one.
    Ptr<WebService::ParallelBundleUpdateService> ParallelBundleUpdateService();

    Handle<Component> GetDebugger() override;
    void StartDownloadUpdate() override;

protected:
    Ptr<BundleUpdateService> CreateBundleUpdateService(const std::string& bundleUpdateServiceDmName,
                                                       const CheckForUpdateSettings& settings,
                                                       const std::string& bundleName, bool autoSetup) override;
    void OnInit() override {}
    /// Run from the per-frame step after the base toggles, so that the two activation toggles work.
    void OnUpdate() override;
    void OnFrame() override;
    std::string_view TypeName() const override { return "ParallelBundleUpdateServiceTester"; }

private:
    bool _isReady = false;
};

}
