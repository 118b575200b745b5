#pragma once

#include "bundles/IQoxaBundleUpdateServiceCallback.h"
#include "runtime/Bytes.h"
#include "support/game/FoundationTest.h"

#include <map>
#include <vector>

namespace Korrin::Services {
class QoxaBundleUpdateService;
}
namespace Vessa::WebService {
class ParallelBundleUpdateService;
}

/// Content as the art tool ships it: bundles, their catalogue and the package list, in a folder of their own.
class ShippedContent {
public:
    using Files = std::map<std::string, std::string>;

    explicit ShippedContent(std::string folder) : Folder(std::move(folder)) {}

    const std::string Folder;

    /// A zip of the files, with a catalogue row for each, tagged so. Unless it ships, it is only in the catalogue.
    void Bundle(const std::string& name, const Files& files, const std::string& tag = "initial-bundle",
                bool ships = true);
    /// Writes "bundle_info.bun" and the package list; gives the version hash.
    std::string Finish(const std::string& versionHash = "H1");

    /// The catalogue zip, for a server.
    Bytes CatalogueZip() const;
    void WriteCatalogue(const std::string& path) const;
    static std::string Md5(std::string_view text);

private:
    struct Row {
        std::string Bundle, BundleMd5, File, FileMd5, Tag;
        size_t BundleSize, FileSize;
    };
    std::vector<Row> _rows;
};

/// Hears the launch, in order.
class LaunchRecorder : public Object, public Korrin::Services::IQoxaBundleUpdateServiceCallback {
public:
    std::vector<std::string> Heard;
    float LastSetupProcess = 0;
    std::vector<float> CheckProcesses;

    bool Has(const std::string& news) const;

    void OnSetupStart() override { Heard.push_back("SetupStart"); }
    void OnSetupFailure() override { Heard.push_back("SetupFailure"); }
    void OnSetupComplete() override { Heard.push_back("SetupComplete"); }
    void OnSetupUpdateProcess(float process) override { LastSetupProcess = process; }
    void OnCheckForUpdateStart() override { Heard.push_back("CheckStart"); }
    void OnCheckForUpdateFailure() override { Heard.push_back("CheckFailure"); }
    void OnCheckForUpdateComplete() override { Heard.push_back("CheckComplete"); }
    void OnCheckForUpdateProcess(float process) override { CheckProcesses.push_back(process); }
    void OnInitialDownloadStart() override { Heard.push_back("DownloadStart"); }
    void OnInitialDownloadFailure() override { Heard.push_back("DownloadFailure"); }
    void OnInitialDownloadComplete() override { Heard.push_back("DownloadComplete"); }
    void OnInitialDownloadProcess(float) override {}
    void OnNotEnoughContentToProceedAndNoInternetConnection() override { Heard.push_back("NotEnoughContent"); }
    void OnEnterGame() override { Heard.push_back("EnterGame"); }
};

/// A device with its data folder, on which the game's bundle service runs launches as the boot screen does.
class BundleTest : public virtual FoundationTest {
protected:
    BundleTest();
    ~BundleTest() override;

    /// Set-up, and the check once set-up is over, as the boot screen asks; it ends at the first news that ends a
    /// launch.
    Ptr<LaunchRecorder> Launch();
    /// Closes the databases and forgets the services, as a quit does, and starts the engine again.
    void Quit();
    void GoOnline(const std::string& contentFolder);
    /// The back end goes away; the device still thinks that it is online.
    void StopServer();
    /// The back end that went away comes back on its address, with what it served.
    void StartServerAgain();

    std::string Content(const std::string& name) const;

    Korrin::Services::QoxaBundleUpdateService& Service() { return *Bus; }
    Vessa::WebService::ParallelBundleUpdateService& Library();

    TemporaryFolder ShippedFolder;
    ShippedContent Shipped{ShippedFolder.Path()};
    TemporaryFolder ServerFolder;
    ShippedContent Server{ServerFolder.Path()};
    /// Empty to take the game's own shipped files.
    std::string ShippedPath = ShippedFolder.Path();
    /// The older updater and its queue carry the content instead of the newer updater.
    bool QueueMode = false;
    Ptr<Korrin::Services::QoxaBundleUpdateService> Bus;

private:
    struct Backend;
    std::unique_ptr<Backend> _server;
    std::string _stopped;
};
