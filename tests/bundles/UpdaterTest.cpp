/*
 * Drives a bundle update service with real files in temporary folders and, where something is
 * downloaded, with a local HTTP server. A test describes its bundles in a catalogue, opens the
 * service on it through the fixture, and then checks returned names, files on disk or the
 * catalogue database. Transfers answer through a callback, which the fixture turns into a plain
 * true or false by waiting. The catalogue and the download history are reached through shared
 * instances, so the fixture closes both connections when a test ends. The last test needs no
 * service and just parses packing lists.
 */
#include "backend/Server.h"
#include "bundles/BundleFixture.h"
#include "bundles/BundleInfoDB.h"
#include "bundles/NewBundleUpdateService.h"
#include "bundles/UserBundleDownloadInfoController.h"
#include "runtime/formats/ZipWriter.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Strings.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;
using Names = std::vector<std::string>;

namespace {

// A test fills its folders, starts a server if it needs one, and then calls Open, which is where
// the service comes to life. The members are destroyed after the destructor's body, so the
// temporary folders still exist while the pools and databases are shut down.
class UpdaterThreads : public FoundationTest {
protected:
    UpdaterThreads() { Directory::Create(Secure()); }
    ~UpdaterThreads() override
    {
        // The pointer stays null in a test that never reaches Open. The pools go before the
        // connections, because work on them may use the databases.
        if (_updater)
            _updater->ShutDownThreadPools();
        BundleInfoDB::Instance()->CloseConnection();
        UserBundleDownloadInfoController::Instance()->CloseConnection();
    }

    std::string Secure() const { return Paths()->SecureDocumentPath(); }
    std::string Content() const { return Paths()->StreamingAssetsPath(); }

    // The catalogue is written out here, before the service is constructed, so bundles added to it
    // later do not reach the service. Meant to be called once per test.
    NewBundleUpdateService& Open(const ShippedContent& catalogue)
    {
        Directory::Create(Content());
        catalogue.WriteCatalogue(Path::Join(Content(), "bundle_info.db"));
        _updater = New<NewBundleUpdateService>(Secure(), Content(), _temporary.Path());
        _updater->Open(true);
        return *_updater;
    }

    /// Waits for the one answer of a transfer.
    bool Outcome(const std::function<bool(NewBundleUpdateService::Callback)>& start)
    {
        // Holds -1 while there is no answer, then 0 for failure or 1 for success. It is atomic
        // because the callback may come from a worker. A start that returns false, or an answer
        // that does not come in time, fails the test by itself, apart from the value returned.
        std::atomic<int> answer = -1;
        EXPECT_TRUE(start([&](bool success) { answer = success ? 1 : 0; }));
        EXPECT_TRUE(AwaitInRealTime([&] { return answer >= 0; }));
        return answer == 1;
    }

    // History is kept by the name of a file inside a bundle, not by the bundle. A second call for
    // the same name replaces what the first one stored.
    static void Record(const std::string& name, const std::string& md5,
                       UserBundleHistoryStatus status = UserBundleHistoryStatus::Downloaded)
    {
        UserBundleDownloadInfoController::Instance()->UpdateRecord(name, md5, status);
    }

    // Sources of the catalogue go here; the next folder is the service's own working place and
    // also holds the targets of transfers.
    TemporaryFolder _shipped;
    TemporaryFolder _temporary;
    Ptr<NewBundleUpdateService> _updater;
};

}

// Records pile up from step to step, so the order of the expectations matters. The first argument
// of fetch names a bundle, the second a single file.
TEST_F(UpdaterThreads, TellsWhatIsOutdatedAndInWhichUnitToFetchIt)
{
    ShippedContent catalogue(_shipped.Path());
    catalogue.Bundle("pictures.bun", {{"P/1.png", "1"}, {"P/2.png", "2"}, {"P/3.png", "3"}, {"P/4.png", "4"}});
    catalogue.Bundle("shop-1.bun", {{"S/1.png", "s1"}, {"S/2.png", "s2"}, {"S/3.png", "s3"}});
    catalogue.Bundle("furniture.bun", {{"Sofa.ggl.assetbundle", "sofa"}, {"F/1.png", "f1"}, {"F/2.png", "f2"}});
    Open(catalogue);
    const auto fetch = NewBundleUpdateService::GetOutdatedBundleZipName;

    // Without any history everything is outdated, and fetched whole.
    EXPECT_THAT(fetch("pictures.bun", ""), ElementsAre("pictures.bun"));

    // Nine of the ten catalogued files get a matching digest. F/2.png is left out on purpose, for
    // the furniture case below.
    for (const auto& [name, text] : std::map<std::string, std::string>{{"P/1.png", "1"},
                                                                       {"P/2.png", "2"},
                                                                       {"P/3.png", "3"},
                                                                       {"P/4.png", "4"},
                                                                       {"S/1.png", "s1"},
                                                                       {"S/2.png", "s2"},
                                                                       {"S/3.png", "s3"},
                                                                       {"Sofa.ggl.assetbundle", "sofa"},
                                                                       {"F/1.png", "f1"}})
        Record(name, Strings::ToLower(ShippedContent::Md5(text)));
    EXPECT_THAT(fetch("pictures.bun", ""), IsEmpty()) << "digests compare without case";

    // One file of four is outdated, less than half, so that file is fetched alone.
    Record("P/1.png", "other");
    EXPECT_THAT(fetch("pictures.bun", ""), ElementsAre("P/1.png"));
    EXPECT_THAT(fetch("", "P/1.png"), ElementsAre("P/1.png"));
    // The digest is right here, yet the status alone makes the file count. With P/1.png still
    // wrong that is 2 of 4, enough to fetch the whole bundle.
    Record("P/2.png", ShippedContent::Md5("2"), UserBundleHistoryStatus::Outdated);
    EXPECT_THAT(fetch("pictures.bun", ""), ElementsAre("pictures.bun")) << "half of it";

    // One of three is below the half that decided for the pictures, so here the kind of bundle
    // decides.
    Record("S/1.png", "other");
    EXPECT_THAT(fetch("shop-1.bun", ""), ElementsAre("shop-1.bun")) << "a boutique is fetched whole";
    // F/2.png has no record: with an archive in it and no furniture folder, the bundle comes whole.
    EXPECT_THAT(fetch("furniture.bun", ""), ElementsAre("furniture.bun"));
    // An unknown file gives nothing to fetch, while an unknown bundle is given back under its own
    // name.
    EXPECT_THAT(fetch("", "No/such.png"), IsEmpty());
    EXPECT_THAT(fetch("unknown.bun", ""), ElementsAre("unknown.bun"));
}

TEST_F(UpdaterThreads, AnArchiveEntryThatLeavesTheFolderFailsAloneAndNothingIsWrittenOutside)
{
    ZipWriter writer;
    writer.AddText("inside/kept.txt", "kept");
    writer.AddText("../outside.txt", "escaped");
    // Starts inside but climbs two levels after going down one, so it would land beside the target
    // folder, at target/also-outside.txt. A check of the first characters alone would miss it.
    writer.AddText("inside/../../also-outside.txt", "escaped");
    const std::string archive = _temporary / "bad.zip";
    File::WriteAllBytes(archive, writer.ToBytes());
    const std::string target = Path::Join(_temporary.Path(), "target/folder");
    Open(ShippedContent(_shipped.Path()));

    // One bad entry makes the whole answer false, but the good entry is still written. The archive
    // is gone afterwards despite the failure, so it cannot be extracted a second time.
    EXPECT_FALSE(Outcome([&](auto callback) { return _updater->ExtractFile(archive, target, callback, true); }));
    EXPECT_EQ(File::ReadAllText(Path::Join(target, "inside/kept.txt")), "kept");
    EXPECT_FALSE(File::Exists(_temporary / "target/outside.txt"));
    EXPECT_FALSE(File::Exists(_temporary / "target/also-outside.txt"));
    EXPECT_FALSE(File::Exists(archive));
}

TEST_F(UpdaterThreads, ADownloadReplacesWhatAnEarlierRunLeftAndEveryFailureCallsBack)
{
    TemporaryFolder served;
    File::WriteAllText(served / "file.txt", "new");
    LocalBackend::Server backend(0, served.Path(), served.Path());
    SetBackend(backend.Url());
    Open(ShippedContent(_shipped.Path()));
    const std::string target = _temporary / "download/file.txt";
    Directory::Create(Path::DirectoryName(target));
    // These 24 characters are longer than the 3 served, so a download that wrote over the file
    // without emptying it would leave a tail behind "new".
    File::WriteAllText(target, "an older and longer file");

    EXPECT_TRUE(Outcome(
        [&](auto callback) { return _updater->DownloadFile(backend.Url() + "/content/file.txt", target, callback); }));
    EXPECT_EQ(File::ReadAllText(target), "new");
    EXPECT_FALSE(Outcome([&](auto callback) {
        return _updater->DownloadFile(backend.Url() + "/content/missing.txt", target, callback);
    }));
    // Here no server answers at all, unlike the missing file above, where one answers with an
    // error.
    EXPECT_FALSE(Outcome([&](auto callback) {
        return _updater->DownloadFile("http://127.0.0.1:1/content/file.txt", target, callback);
    }));
    // A file stands where the download's folder would go: the failure is thrown, not reported by the transfer.
    File::WriteAllText(_temporary / "blocked", "a file");
    EXPECT_FALSE(Outcome([&](auto callback) {
        return _updater->DownloadFile(backend.Url() + "/content/file.txt", _temporary / "blocked/file.txt", callback);
    }));

    // Once the pools are down a transfer is refused by the return value, so the empty callback is
    // not needed. The fixture shuts them down again afterwards, so a repeated call must be
    // harmless.
    _updater->ShutDownThreadPools();
    EXPECT_FALSE(_updater->DownloadFile(backend.Url() + "/content/file.txt", target, {}));
}

TEST_F(UpdaterThreads, ACatalogueIsAdoptedOnlyWhenItsFetchSucceedsAndItsPathStaysInside)
{
    ShippedContent old(_shipped.Path());
    old.Bundle("pictures.bun", {{"P/old.png", "old"}});
    auto& updater = Open(old);
    // Sets the known version that the failed attempts below must leave in place.
    updater.SetPackingList({.VersionHash = "H1", .BaseUrl = "http://nowhere/"}, true);

    TemporaryFolder served;
    ShippedContent fresh(served.Path());
    fresh.Bundle("pictures.bun", {{"P/new.png", "new"}});
    fresh.Finish("H2");
    LocalBackend::Server backend(0, served.Path(), served.Path());
    SetBackend(backend.Url());
    const NewBundleUpdateService::PackingList version{.VersionHash = "H2", .BaseUrl = backend.Url() + "/content/"};
    // A zip of the right name whose database is no database.
    ZipWriter broken;
    broken.AddText("bundle_info.db", "not a database");
    File::WriteAllBytes(served / "broken.bun", broken.ToBytes());

    // The attempts fail at different stages: a version hash that leaves the folder, a path that
    // leaves it, a file the server lacks, and an archive that arrives but holds no database.
    for (const auto& [hash, path] :
         std::vector<std::pair<std::string, std::string>>{{"../../escape", "bundle_info.bun"},
                                                          {"H2", "../../../bundle_info.bun"},
                                                          {"H2", "missing.bun"},
                                                          {"H2", "broken.bun"}}) {
        auto attempt = version;
        attempt.VersionHash = hash;
        // The outcome comes through the callback alone, so the lambda returns true to satisfy the
        // check on the start.
        EXPECT_FALSE(Outcome([&](auto callback) {
            updater.SetBundleInfoDb(attempt, path, callback);
            return true;
        })) << hash
            << " " << path;
        EXPECT_EQ(updater.VersionHash(), "H1");
        // Finding the old file shows that the old catalogue is still open and readable, not just
        // that the version string was kept.
        EXPECT_EQ(BundleInfoDB::Instance()->GetBundleInfoByFileName("P/old.png").BundleName, "pictures.bun");
    }

    EXPECT_TRUE(Outcome([&](auto callback) {
        updater.SetBundleInfoDb(version, "bundle_info.bun", callback);
        return true;
    }));
    EXPECT_EQ(updater.VersionHash(), "H2");
    EXPECT_EQ(BundleInfoDB::Instance()->GetBundleInfoByFileName("P/new.png").BundleName, "pictures.bun");
    // A lookup that finds nothing gives an id below 1, so the new catalogue has replaced the old
    // one and was not merged with it.
    EXPECT_LT(BundleInfoDB::Instance()->GetBundleInfoByFileName("P/old.png").BundleInfoId, 1);
    EXPECT_EQ(Json::Parse(File::ReadAllText(Path::Join(Secure(), NewBundleUpdateService::PackageFileName)))
                  .At("version_hash")
                  .ToString(),
              "H2");
}

// The size of the initial bundles comes as a number or as its digits; the list needs its version and its address.
TEST(PackingList, TakesTheInitialSizeAsANumberOrItsDigits)
{
    using List = NewBundleUpdateService::PackingList;
    const auto read = [](const std::string& text) { return List::FromJson(Json::Parse(text)); };
    struct Case {
        std::string Size;
        int64_t Expected;
    };
    // The text goes into the JSON as it stands, so 123 arrives as a number and "456", with its
    // quotes, as a string. Text without digits and null give 0 and do not reject the list.
    for (const auto& [size, expected] : std::vector<Case>{{"123", 123}, {"\"456\"", 456}, {"\"many\"", 0}, {"null", 0}})
        EXPECT_EQ(read(R"({"version_hash":"H","base_url":"u","initial_file_size":)" + size + "}")->InitialBundleSize,
                  expected)
            << size;
    // A list without its address comes back empty, so a caller has to test the result before using
    // it.
    EXPECT_FALSE(read(R"({"version_hash":"H"})")) << "no address";
}
