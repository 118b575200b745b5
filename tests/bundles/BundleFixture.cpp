/*
 * Builds bundle content on disk and drives the game's bundle service through launches against it.
 * Content is gathered first as catalogue rows, then written out as a SQLite catalogue in a zip and
 * a package list, so bundles have to be added before the finishing call. A launch creates a new
 * service, feeds its news to a recorder and waits on what the recorder has heard. The local back
 * end has a lifetime of its own, so it can stop and return between or during launches, while the
 * singletons and static services are closed on quit and at teardown.
 */
#include "bundles/BundleFixture.h"

#include "app/GameController.State.h"
#include "backend/Server.h"
#include "bundles/BundleInfoDB.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "bundles/UserBundleDownloadInfoController.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "engine/Application.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "net/HttpRequest.h"
#include "net/NetworkStatus.h"
#include "runtime/formats/Digest.h"
#include "runtime/formats/Encodings.h"
#include "runtime/formats/ZipWriter.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/io/TemporaryDirectory.h"

#include <algorithm>

using Korrin::Services::QoxaBundleUpdateService;
using Vessa::WebService::ParallelBundleUpdateService;

std::string ShippedContent::Md5(std::string_view text)
{
    return Hex::Encode(Digest::Md5(AsBytes(text)));
}

// Adding a name again replaces its rows. If the second call does not ship, the earlier zip stays
// in the folder while the catalogue already describes the new one. A bundle without files leaves
// no row at all.
void ShippedContent::Bundle(const std::string& name, const Files& files, const std::string& tag, bool ships)
{
    ZipWriter writer;
    for (const auto& [path, text] : files)
        writer.AddText(path, text);
    const Bytes zip = writer.ToBytes();
    if (ships)
        File::WriteAllBytes(Path::Join(Folder, name), zip);
    const std::string digest = Hex::Encode(Digest::Md5(zip));
    std::erase_if(_rows, [&](const Row& row) { return row.Bundle == name; });
    for (const auto& [path, text] : files)
        _rows.push_back({name, digest, path, Md5(text), tag, zip.size(), text.size()});
}

void ShippedContent::WriteCatalogue(const std::string& path) const
{
    {
        // The database is closed before this returns, because CatalogueZip reads the file straight
        // afterwards. The NULL id lets SQLite number the rows.
        SQLite::SQLiteConnection database(path);
        database.Execute("CREATE TABLE bundle_info (bundle_info_id INTEGER PRIMARY KEY, bundle_name TEXT, "
                         "bundle_size TEXT, bundle_md5 TEXT, file_name TEXT, file_size TEXT, file_md5 TEXT, "
                         "tags TEXT, types TEXT)");
        for (const auto& row : _rows)
            database.Execute("INSERT INTO bundle_info VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, 'general')",
                             {row.Bundle, std::to_string(row.BundleSize), row.BundleMd5, row.File,
                              std::to_string(row.FileSize), row.FileMd5, row.Tag});
        database.Close();
    }
}

Bytes ShippedContent::CatalogueZip() const
{
    const TemporaryDirectory folder;
    const std::string path = folder / "bundle_info.db";
    WriteCatalogue(path);
    ZipWriter writer;
    writer.Add("bundle_info.db", File::ReadAllBytes(path));
    return writer.ToBytes();
}

std::string ShippedContent::Finish(const std::string& versionHash)
{
    File::WriteAllBytes(Path::Join(Folder, "bundle_info.bun"), CatalogueZip());
    // Sums the unpacked sizes of the files, including those of bundles that are only in the
    // catalogue: files of 3 and 5 bytes give 8, whatever their zip weighs.
    size_t size = 0;
    for (const auto& row : _rows)
        size += row.FileSize;
    File::WriteAllText(Path::Join(Folder, "bundle-package.default.general.ggl-hd_pvretc1-2x.json"),
                       fmt::format(R"({{"version_hash":"{}","base_url":"http://127.0.0.1/content/","size":0,)"
                                   R"("initial_file_size":{}}})",
                                   versionHash, size));
    return versionHash;
}

bool LaunchRecorder::Has(const std::string& news) const
{
    return std::ranges::find(Heard, news) != Heard.end();
}

struct BundleTest::Backend {
    Backend(int port, const std::string& folder) : Folder(folder), Server(port, folder, folder) {}
    std::string Folder;
    LocalBackend::Server Server;
};

BundleTest::BundleTest()
{
    // The details are static and can outlive a test, so they are added only once, but the versions
    // are set for each test.
    if (!Vessa::ApplicationDetails::Has(Vessa::ApplicationDetails::CurrentSkin))
        Vessa::ApplicationDetails::Add(Vessa::ApplicationDetails::CurrentSkin, Details);
    Vessa::ApplicationDetails::CurrentDetails()->BuildVersion = "1";
    Vessa::ApplicationDetails::CurrentDetails()->BundleVersionCode = 0;
    Vessa::Net::HttpRequest::Init();
}

BundleTest::~BundleTest()
{
    // Bus is null if the test never launched or has already quit.
    if (Bus)
        GameController::State::EndBundleWork(*Bus);
    BundleInfoDB::Instance()->CloseConnection();
    UserBundleDownloadInfoController::Instance()->CloseConnection();
    ParallelBundleUpdateService::Reset();
    Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::NotReachable;
    _server.reset();
}

void BundleTest::GoOnline(const std::string& contentFolder)
{
    // The old server goes first; the assignment alone would build the new one while the old still
    // ran.
    _server.reset();
    _server = std::make_unique<Backend>(0, contentFolder);
    SetBackend(_server->Server.Url());
    Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::ReachableViaLocalAreaNetwork;
}

void BundleTest::StopServer()
{
    // Without a running server the remembered folder is kept, so a second stop does no harm.
    if (_server)
        _stopped = _server->Folder;
    _server.reset();
}

void BundleTest::StartServerAgain()
{
    // The port follows the last colon, as the scheme has one too: a URL ending in ":4100" gives
    // 4100. Needs an earlier GoOnline and StopServer, which set the URL and the folder.
    const std::string& url = Application::Settings().BackendUrl;
    _server = std::make_unique<Backend>(std::stoi(url.substr(url.rfind(':') + 1)), _stopped);
}

std::string BundleTest::Content(const std::string& name) const
{
    return Path::Join(Paths()->StreamingAssetsPath(), name);
}

Ptr<LaunchRecorder> BundleTest::Launch()
{
    Bus = New<QoxaBundleUpdateService>();
    Bus->Init();
    // Folders and updater choice are set before set-up starts, and again on each launch since the
    // service is new.
    Bus->ParallelBundleUpdateService->Folders.Shipped = ShippedPath;
    if (QueueMode)
        Bus->ParallelBundleUpdateService->UseNewBundleUpdateService = false;
    const auto recorder = New<LaunchRecorder>();
    Bus->SetupBundleUpdateService(recorder);
    // A check failure ends the launch only if no CheckComplete was heard; with both, the wait goes
    // on to a later outcome such as EnterGame.
    const auto ended = [&] {
        return recorder->Has("SetupFailure") || recorder->Has("EnterGame") || recorder->Has("NotEnoughContent") ||
               recorder->Has("DownloadFailure") || (recorder->Has("CheckFailure") && !recorder->Has("CheckComplete"));
    };
    // Also stops on an ending, so a failed set-up does not wait for a SetupComplete that never
    // comes.
    EXPECT_TRUE(AwaitInRealTime([&] { return ended() || recorder->Has("SetupComplete"); }));
    if (recorder->Has("SetupComplete"))
        Bus->TryCheckForUpdate();
    EXPECT_TRUE(AwaitInRealTime(ended));
    RunFrames(3);
    return recorder;
}

Vessa::WebService::ParallelBundleUpdateService& BundleTest::Library()
{
    return *Bus->ParallelBundleUpdateService;
}

// Needs a launch before it, as Bus is dereferenced unchecked. The server is not touched here.
void BundleTest::Quit()
{
    GameController::State::EndBundleWork(*Bus);
    Bus = nullptr;
    BundleInfoDB::Instance()->CloseConnection();
    UserBundleDownloadInfoController::Instance()->CloseConnection();
    ParallelBundleUpdateService::Reset();
    Relaunch();
}
