#pragma once

#include "bundles/progress/BundleUpdateProgress.h"
#include "bundles/progress/IStateAndProgress.h"
#include "bundles/update/ParallelBundleUpdateServiceThreadManager.h"
#include "devtools/gui/DevScriptlet.h"
#include "runtime/Ptr.h"

namespace Vessa::WebService {

class BundleDownloadProgress;
class BundleFileDownloadProgress;
class BundleUpdateService;
class ParallelBundleUpdateService;
struct BundleFileInfo;

/// The request of the last check for update, as its parameters were sent.
struct RequestInformation {
    std::string ApplicationVersion;
    std::string Platform;
    std::string TextureQuality;
    std::string ImageQuality;
    std::string Tag;
    std::string VersionHash;
    std::string DomainModel;
};

/// Mirrors the live state of one bundle update service into its fields every frame, and shows them in its developer
/// window. It watches only the service that a tester on its object hands it, and never keeps that alive; without one
/// it shows an empty state. Lists that cost much are refreshed only while their track toggle is set.
class BundleUpdateServiceDebuggerBase : public DevScriptlet {
public:
    using Files = std::vector<Ptr<BundleFileInfo>>;

    bool TrackBundleList = false;
    bool TrackTagList = false;
    /// Comma-separated tags whose readiness is shown.
    std::string Tag;
    /// "Yes", "No", empty before set-up is complete, or what the question threw.
    std::string IsTagReady;
    WebService::RequestInformation RequestInformation;
    BundleUpdateProgress CheckForUpdateProgress;
    BundleUpdateProgress OverallProgress;
    BundleUpdateProgress CurrentProgress;
    std::string VersionHash;
    std::vector<std::string> TagsAvailable;
    Files Bundles;

    virtual void UpdateProgressState();
    void HandleDebugGUI() override;
    /// Its window, named after the panel and its object, shows from the start.
    std::vector<DevGuiMethod> DevGuiMethods() override;

protected:
    void OnFrame() override { UpdateProgressState(); }
    Ptr<WebService::BundleUpdateService> Watched() const { return _service.Lock(); }
    void Watch(const Ptr<WebService::BundleUpdateService>& service) { _service = service; }
    std::vector<std::string> TagList() const;
    /// The lines of the window below the generic ones.
    virtual void DrawMore() {}

private:
    WeakPtr<WebService::BundleUpdateService> _service;
};

/// The panel over services of type T.
template <class T> class BundleUpdateServiceDebuggerOf : public BundleUpdateServiceDebuggerBase {
public:
    /// None once the service has gone, or when it is not a T.
    Ptr<T> BundleUpdateService() const { return Watched().template As<T>(); }
    void SetBundleUpdateService(const Ptr<T>& service) { Watch(service); }
};

/// The panel that the plain and the extended testers feed.
class BundleUpdateServiceDebugger : public BundleUpdateServiceDebuggerOf<WebService::BundleUpdateService> {};

/// The panel over the service that the game runs: besides the generic fields, the thread pool of one channel, the
/// launch's progress records, the two download streams, the extraction manager and the progress of chosen tags.
class ParallelBundleUpdateServiceDebugger : public BundleUpdateServiceDebuggerOf<ParallelBundleUpdateService> {
public:
    using Channel = ParallelBundleUpdateServiceThreadManager::ThreadPoolChannel;
    using FileProgress = Ptr<BundleFileDownloadProgress>;

    bool TrackDownloadStreams = false;
    bool TrackExtractionManager = false;
    bool TrackBundleQueue = false;
    Channel ThreadChannel = Channel::Main;
    int MaxThreads = -1;
    int MinThreads = -1;
    int ActiveThreads = -1;
    int InUseThreads = -1;
    bool IsStarted = false;
    bool IsSetupComplete = false;
    bool IsCheckComplete = false;
    std::vector<std::string> ActivatedBundleTypes;
    Files BundlesQueue;
    float SetupProgress = 0;
    float NewCheckForUpdateProgress = 0;
    float InitialDownloadProgress = 0;
    float InitialBundleProgress = 0;
    float UpdatedBundleProgress = 0;
    ProgressState SetupState = ProgressState::Idle;
    ProgressState CheckForUpdateState = ProgressState::Idle;
    ProgressState InitialDownloadState = ProgressState::Idle;
    ProgressState InitialBundleState = ProgressState::Idle;
    ProgressState UpdatedBundleState = ProgressState::Idle;
    std::vector<std::string> InitialDownloadFilesProgress;
    std::vector<std::string> InitialBundleFilesProgress;
    std::vector<std::string> UpdatedBundleFilesProgress;

    struct Stream {
        ProgressState State = ProgressState::Idle;
        bool Active = false;
        Ptr<BundleFileInfo> File;
        FileProgress FileDownloadProgress;
        float Progress = 0;
    };
    Stream Primary;
    Stream Secondary;

    ProgressState ExtractionState = ProgressState::Idle;
    bool ExtractionManagerActive = false;
    int ExtractionQueueSize = 0;
    Files ExtractionQueue;
    FileProgress ExtractingFileDownloadProgress;
    float ExtractingProgress = 0;

    float BundleTagsProgress = 0;
    Ptr<BundleDownloadProgress> BundleDownloadProgress;
    std::vector<FileProgress> BundleTagsDownloadProgresses;

    void UpdateProgressState() override;

protected:
    void DrawMore() override;

private:
    void ReadStreams(const ParallelBundleUpdateService& service);
    void ReadExtraction(const ParallelBundleUpdateService& service);
    /// False when no tag of the list is one of the service's.
    bool ReadTags(ParallelBundleUpdateService& service);
    void Clear();
};

}
