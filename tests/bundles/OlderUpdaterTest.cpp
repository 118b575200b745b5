/*
 * Checks the parts of the older bundle updater one by one, mostly on files in temporary folders. A
 * package list names the files the server offers with their digests, tags and types, and a history
 * records the digests of the files already fetched; comparing the two gives what is still to be
 * downloaded. A digest taken out of the history therefore means that its file is fetched again,
 * which is what the resets rely on. Other tests cover moving finished downloads into place,
 * deciding which failures are worth another attempt, building the update request, and a set-up
 * that fails. Histories and lists are read back from disk in several tests, because their saved
 * form has to survive a restart.
 */
#include "bundles/update/BundleUpdateInfo.h"
#include "bundles/update/BundleUpdateService.h"
#include "bundles/update/CheckForUpdateSettings.h"
#include "bundles/update/GeneralBundleUpdateServiceWebService.h"
#include "foundation/io/StoragePath.h"
#include "net/download/HTTPRequestFileDownloader.h"
#include "net/download/WWWFileDownloader.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "support/Folders.h"

#include <gmock/gmock.h>

#include <latch>
#include <thread>

using testing::ElementsAre;
using Vessa::WebService::BundleHistoryInfo;
using Vessa::WebService::BundleUpdateInfo;

namespace {

// Starts from an explicit list, so that no items give an empty list and not a null.
Json ListOf(const std::vector<Json>& items)
{
    Json list = Json::List();
    for (const auto& item : items)
        list.Add(item);
    return list;
}

// Only the hash and the files vary between tests; the address and the size are there to make the
// list complete.
Json Package(const std::string& hash, const std::vector<Json>& files)
{
    return Json::Table(
        {{"version_hash", hash}, {"base_url", "http://server/"}, {"size", 10}, {"files", ListOf(files)}});
}

// The size is given as text here, while the package's own size is a number; the reader of the list
// must take it in this form.
Json FileEntry(const std::string& name, const std::string& md5, const std::vector<Json>& tags, int priority = 0)
{
    return Json::Table({{"name", name}, {"size", "12"}, {"md5", md5}, {"tags", ListOf(tags)}, {"priority", priority}});
}

}

TEST(OlderUpdater, APackageListMergesKeepingPrioritiesAndTellsWhatTheHistoryLacks)
{
    const TemporaryFolder folder;
    const auto package = New<BundleUpdateInfo>(folder / "bundle-package.json", "");
    package->SetPackingList(
        Package("H1", {FileEntry("a.bun", "A1", {"level-1"}, 5), FileEntry("b.bun", "B1", {"level-2"})}));
    ASSERT_TRUE(package->IsValid());
    ASSERT_EQ(package->Count(), 2);
    // Held across the next list, so that the merge can be checked by identity: a download keeping
    // this pointer must see the new digest.
    const auto held = package->GetBundleInfo("a.bun");
    package->SetPackingList(Package("H2", {FileEntry("a.bun", "A2", {"level-1"}, 9), Json::Table({{"name", "x"}})}));
    ASSERT_EQ(package->Count(), 1) << "a list with files replaces the entries; an entry without size or digest is none";
    ASSERT_EQ(package->GetBundleInfo("a.bun"), held) << "merged into the entry that a download may hold";
    EXPECT_EQ(held->Md5, "A2");
    // The priority of the entry already there wins over the 9 in the new list, while the digest is
    // taken from the new one.
    EXPECT_EQ(held->Priority, 5);
    EXPECT_FALSE(package->GetBundleInfo("b.bun"));

    package->SetPackingList(Package("H2", {FileEntry("a.bun", "A3", {"level-1"}, 1), FileEntry("a.bun", "A4", {})}));
    // Two entries of one name make one file. The later one decides digest and tags, but neither of
    // their priorities replaces the 5.
    ASSERT_EQ(package->Count(), 1);
    EXPECT_EQ(held->Md5, "A4") << "a name given twice takes the later file";
    EXPECT_TRUE(held->Tags.Get()->empty()) << "and its tags";
    EXPECT_EQ(package->GetBundleInfo("a.bun")->Priority, 5);

    package->SetPackingList(Json::Table({{"version_hash", "H3"}}));
    // A list without files makes the package invalid but is not taken over: the hash stays at H2,
    // so it does not name a version whose files are unknown.
    EXPECT_FALSE(package->IsValid());
    EXPECT_EQ(package->VersionHash(), "H2");

    package->SetPackingList(Package("H2", {FileEntry("a.bun", "A2", {"level-1"}), FileEntry("c.bun", "C2", {})}));
    package->Save();
    // A second object on the same path sees only what Save wrote.
    const auto reloaded = New<BundleUpdateInfo>(folder / "bundle-package.json", "");
    reloaded->Load();
    ASSERT_EQ(reloaded->Count(), 2);
    // The history has a.bun with the digest the list gives, so nothing of level-1 is left to
    // fetch. It lacks c.bun, which comes up as soon as no tag narrows the choice.
    const auto history = BundleHistoryInfo::Create(R"({"a.bun": "A2"})");
    EXPECT_TRUE(reloaded->GetDownloadList(*history, {"level-1"}).empty());
    EXPECT_EQ(reloaded->GetDownloadList(*history, {})[0]->Name, "c.bun");
    // A tag that no file carries is an error and not an empty result. An empty result means that
    // the files of the tag are all up to date, and a misspelt tag must not look like that.
    EXPECT_THROW(reloaded->GetDownloadList(*history, {"level-99"}), Error);
}

TEST(OlderUpdater, AHistoryCutOffByAKillIsMendedAndKeepsWhatWasWhole)
{
    const TemporaryFolder folder;
    const std::string path = folder / "bundle-history.json";
    // The text breaks off inside the value of c.bun, before its closing quote. The two entries
    // before it are complete and can be saved; the third cannot be trusted and is dropped.
    File::WriteAllText(path, "{\n  \"a.bun\": \"A1\",\n  \"b.bun\": \"B1\",\n  \"c.bun\": \"C");
    const auto history = BundleHistoryInfo::Get(path);
    EXPECT_THAT(history->FileNames(), ElementsAre("a.bun", "b.bun"));
    EXPECT_TRUE(history->IsReady());
    // An empty digest removes the entry, where any other would set it.
    history->SetOrRemoveMd5("b.bun", "");
    history->SetMd5("d.bun", "D1");
    // No save is called for: each change writes the file by itself. Reading it back also shows
    // that the mended text is valid again and c.bun has not returned.
    const auto again = BundleHistoryInfo::Create(File::ReadAllText(path));
    EXPECT_THAT(again->FileNames(), ElementsAre("a.bun", "d.bun"));
    EXPECT_EQ(again->GetMd5("d.bun"), "D1");
}

// A moved file replaces what is there; a copy of the same bytes is kept, and a target that will not go away fails the
// move after a bounded number of attempts instead of holding the worker for ever.
TEST(OlderUpdater, PlacingAFileReplacesTheTargetKeepsAnEqualOneAndGivesUpOnOneThatStays)
{
    using Vessa::WebService::BundleUpdateService;
    const TemporaryFolder folder;
    // Writes the file anew on each call, because a successful placing moves it away.
    const auto source = [&](const std::string& text) {
        File::WriteAllText(folder / "download.tmp", text);
        return folder / "download.tmp";
    };
    // The folders Images/2x do not exist yet, so placing the file has to make them.
    EXPECT_TRUE(BundleUpdateService::PlaceFile(source("new"), folder / "Images/2x/a.png"));
    EXPECT_EQ(File::ReadAllText(folder / "Images/2x/a.png"), "new");
    EXPECT_TRUE(BundleUpdateService::PlaceFile(source("newer"), folder / "Images/2x/a.png"));
    EXPECT_EQ(File::ReadAllText(folder / "Images/2x/a.png"), "newer");
    // The file was moved and not copied, so nothing is left where the download was.
    EXPECT_FALSE(File::Exists(folder / "download.tmp"));

    // A folder of that name, with a file in it, is a target that cannot be replaced.
    Directory::Create(folder / "Images/2x/b.png");
    File::WriteAllText(folder / "Images/2x/b.png/inside", "x");
    // Giving up is told by an exception of the file kind, which the retry rule further down counts
    // as worth another attempt.
    EXPECT_THROW(BundleUpdateService::PlaceFile(source("b"), folder / "Images/2x/b.png"), FileError);
    EXPECT_EQ(File::ReadAllText(folder / "download.tmp"), "b") << "the download stays for a later attempt";
}

// A tree of 25 files and a folder is moved whole, reports every tenth file, and leaves nothing staged.
TEST(OlderUpdater, MovingAFolderTreeReportsEveryTenthFileAndReplacesWhatIsThere)
{
    using Vessa::WebService::BundleUpdateService;
    const TemporaryFolder source, target;
    Directory::Create(source / "deep");
    // Twenty files at the top and five in the folder make the 25 that are handed over as the
    // total.
    for (int i = 0; i < 20; ++i)
        File::WriteAllText(source / fmt::format("{:02}.png", i), std::to_string(i));
    for (int i = 20; i < 25; ++i)
        File::WriteAllText(source / fmt::format("deep/{:02}.png", i), std::to_string(i));
    // A file already at one of the target names, to show that the move replaces it.
    File::WriteAllText(target / "03.png", "old");
    std::vector<std::pair<int, int>> reports;
    int moved = 0;
    // The counter is passed by reference and goes on from its present value, so it must be zero at
    // the start. The total is not counted by the function but taken from the caller, for the
    // reports only.
    BundleUpdateService::CopyDirectoriesAndFiles(source.Path(), target.Path(), moved, 25,
                                                 [&](int done, int total) { reports.emplace_back(done, total); });
    EXPECT_EQ(moved, 25);
    // Reports come at 10 and 20. The 25th file is no tenth one, so the end of the move is not
    // reported; moved tells it.
    EXPECT_THAT(reports, ElementsAre(std::pair(10, 25), std::pair(20, 25)));
    EXPECT_EQ(File::ReadAllText(target / "03.png"), "3");
    EXPECT_EQ(File::ReadAllText(target / "deep/24.png"), "24");
    // The search goes through all levels but looks for files only, so it says nothing about empty
    // folders left in the source.
    EXPECT_TRUE(Directory::Files(source.Path(), "*", Directory::Search::Recursive).empty());
    EXPECT_TRUE(Directory::Files(target.Path(), "*.tmp", Directory::Search::Recursive).empty());

    // A folder with a file in it where a file goes cannot be replaced: the move fails after its attempts.
    File::WriteAllText(source / "stuck.png", "new");
    Directory::Create(target / "stuck.png");
    File::WriteAllText(target / "stuck.png/inside", "x");
    // Counted from zero again for a tree of one file. The empty function in place of the report
    // must be accepted.
    moved = 0;
    EXPECT_THROW(BundleUpdateService::CopyDirectoriesAndFiles(source.Path(), target.Path(), moved, 1, {}), FileError);
}

TEST(OlderUpdater, ADownloadIsTriedAgainAfterAFailureOfTheWayAndNotAfterTheServersAnswer)
{
    using namespace Vessa::Net::FileDownloader;
    using Vessa::WebService::BundleUpdateService;
    // The downloader's error carries the error of the exchange as its inner error, as the downloader throws it.
    const auto wrapped = [](const std::exception_ptr& inner) {
        // The inner error is thrown and caught so that it is the current one while the wrapping
        // error is made, which can then pick it up.
        try {
            std::rethrow_exception(inner);
        } catch (const std::exception&) {
            return std::make_exception_ptr(HTTPRequestFileDownloaderException("httpRequest.exception!"));
        }
    };
    const auto refused = std::make_exception_ptr(HTTPRequestStatusException("Status Code:{}:{}", 503, "Unavailable"));
    const auto cut = std::make_exception_ptr(SocketError("Connection reset"));
    // Another attempt is worth it when the way failed, as with a cut connection or a full disk,
    // and not when the server has answered. For the downloader's wrapping error the inner error
    // decides. The word Special in a message overrides all this: status 503 with "Unavailable" is
    // final, with "Special" it is tried again.
    const std::vector<std::tuple<std::string, std::exception_ptr, bool>> cases{
        {"a cut connection", cut, true},
        {"a full disk", std::make_exception_ptr(FileError("No space left")), true},
        {"a cut connection inside the downloader's error", wrapped(cut), true},
        {"a refused status", refused, false},
        {"a refused status inside the downloader's error, whatever its reason", wrapped(refused), false},
        {"the downloader's error alone", std::make_exception_ptr(HTTPRequestFileDownloaderException("Response")),
         false},
        {"the other downloader's error", std::make_exception_ptr(WWWFileDownloaderException("404")), false},
        {"an error of the older updater's own kind", std::make_exception_ptr(StateError("Special offer")), true},
        {"any error that names itself special, a refused status among them",
         std::make_exception_ptr(HTTPRequestStatusException("Status Code:{}:{}", 503, "Special")), true},
        {"the downloader's error that names itself special",
         std::make_exception_ptr(HTTPRequestFileDownloaderException("Special")), true},
    };
    for (const auto& [what, failure, isPassing] : cases)
        EXPECT_EQ(BundleUpdateService::IsPassingFailure(failure), isPassing) << what;
}

// The resets of a history keep only what another record tells them to trust, and each is saved at once.
TEST(OlderUpdater, AHistoryResetOrSyncedKeepsOnlyWhatIsKnownToBeCurrent)
{
    const TemporaryFolder folder;
    const std::string path = folder / "bundle-history.reset.json";
    // The null of d.bun is a name without a digest: the file is listed, but which version it is
    // remains unknown.
    File::WriteAllText(path, R"({"a.bun": "A1", "b.bun": "B1", "c.bun": "C1", "d.bun": null})");
    const auto history = BundleHistoryInfo::Get(path);
    // The digests given here matter to Sync, while the Reset from a list of files takes the names
    // alone.
    const auto file = [](const std::string& name, const std::string& md5) {
        return New<Vessa::WebService::BundleFileInfo>(Vessa::WebService::BundleFileInfo{.Name = name, .Md5 = md5});
    };

    // The shipped history says the same of a.bun (so it is unknown), another digest of b.bun (kept), nothing of c.bun.
    history->Reset(*BundleHistoryInfo::Create(R"({"a.bun": "A1", "b.bun": "B0", "c.bun": ""})"));
    // A reset drops no names, only digests. Only b.bun, where the two histories differ, keeps the
    // one it had.
    EXPECT_THAT(history->FileNames(), ElementsAre("a.bun", "b.bun", "c.bun", "d.bun"));
    EXPECT_EQ(history->GetMd5("a.bun"), std::nullopt);
    EXPECT_EQ(history->GetMd5("b.bun"), "B1");
    EXPECT_EQ(history->GetMd5("c.bun"), std::nullopt);
    // Names without a digest, here a.bun, c.bun and d.bun, keep the history from being ready.
    EXPECT_FALSE(history->IsReady());
    EXPECT_EQ(BundleHistoryInfo::Create(File::ReadAllText(path))->GetMd5("b.bun"), "B1") << "saved";

    // The new content comes from the list: b.bun with B1 is already recorded and goes, b2.bun is
    // new and stays, and a.bun, c.bun and d.bun are not in the list and go as well.
    history->Sync({file("b.bun", "B1"), file("b2.bun", "B2"), file("e.bun", "")});
    EXPECT_THAT(history->FileNames(), ElementsAre("b2.bun", "e.bun")) << "a file whose digest is recorded drops out";
    // Being listed is enough to count as downloaded; the digest may still be unknown, as the next
    // line shows.
    EXPECT_TRUE(history->IsDownloaded("e.bun"));
    EXPECT_EQ(history->GetMd5("e.bun"), std::nullopt);

    // The digest X1 is deliberately not taken over: a file in the list has not been shown to have
    // it, so it is recorded as unknown.
    history->Reset(std::vector{file("x.bun", "X1")});
    EXPECT_THAT(history->FileNames(), ElementsAre("x.bun"));
    EXPECT_EQ(history->GetMd5("x.bun"), std::nullopt);
    EXPECT_THAT(BundleHistoryInfo::Create(File::ReadAllText(path))->FileNames(), ElementsAre("x.bun"));
    // Disposing empties the table in memory; the object can still be asked afterwards.
    history->Dispose();
    EXPECT_TRUE(history->FileNames().empty());
}

// Workers record their files at once: whatever order their saves run in, the file ends as the table does.
TEST(OlderUpdater, AHistoryChangedFromManyThreadsIsSavedWhole)
{
    const TemporaryFolder folder;
    // A lost save shows only when threads happen to meet, so the run is repeated, each time with a
    // history and a file of its own.
    for (int round = 0; round < 40; ++round) {
        const auto history = BundleHistoryInfo::Get(folder / fmt::format("bundle-history.threads{}.json", round));
        // Sized for the twelve workers, which all wait here and then write at the same moment.
        std::latch start(12);
        std::vector<std::jthread> workers;
        for (int worker = 0; worker < 12; ++worker)
            workers.emplace_back([&, worker] {
                start.arrive_and_wait();
                history->SetMd5(fmt::format("w{}.bun", worker), "M");
            });
        // Clearing the vector joins the threads. The file may be read only after that, when no
        // save is still running.
        workers.clear();
        const std::string path = folder / fmt::format("bundle-history.threads{}.json", round);
        // The file is read and not the object, because the table may be complete while an older
        // save has overwritten a newer one. Twelve different names must be there.
        ASSERT_EQ(BundleHistoryInfo::Create(File::ReadAllText(path))->FileNames().size(), 12u) << "round " << round;
    }
}

TEST(OlderUpdater, FilesAreChosenByTagsCountedInOrderAndByType)
{
    using Vessa::WebService::BundleFileInfo;
    using Tags = std::optional<std::vector<std::string>>;
    // Tags1 are the tags of a file and may be absent altogether; Tags2 are the ones asked for, and
    // Minimum says how many must be met.
    struct Case {
        Tags Tags1;
        std::vector<std::string> Tags2;
        int Minimum;
        bool Expected;
    };
    // Counted are the file's own tags that occur among those asked for. A tag the file has twice
    // counts twice, so two times level-1 meets a minimum of 2, while level-1 with seasonal reaches
    // only 1. The order on either side does not matter, and absent tags never match.
    const std::vector<Case> cases{
        {std::nullopt, {"level-1"}, 1, false},
        {std::vector<std::string>{"level-1", "seasonal"}, {"level-1"}, 1, true},
        {std::vector<std::string>{"level-1", "seasonal"}, {"level-1"}, 2, false},
        {std::vector<std::string>{"level-1", "level-1"}, {"level-1"}, 2, true},
        {std::vector<std::string>{"level-1", "level-2", "level-3"}, {"level-3", "level-1"}, 2, true},
        {std::vector<std::string>{"level-1"}, {}, 1, false},
    };
    for (const auto& [tags1, tags2, minimum, expected] : cases)
        EXPECT_EQ(BundleFileInfo::ContainsTags(tags1, tags2, minimum), expected)
            << (tags1 ? tags1->size() : 0) << " tags, at least " << minimum;

    const TemporaryFolder folder;
    const auto package = New<BundleUpdateInfo>(folder / "bundle-package.json", "");
    auto typed = FileEntry("a.bun", "A1", {"level-1"});
    // Types are a list separate from the tags, and only this file gets one.
    typed.Set("types", ListOf({"initial"}));
    package->SetPackingList(Package("H1", {typed, FileEntry("b.bun", "B1", {"level-2", "shop-1"})}));
    EXPECT_TRUE(package->HasBundleInfo("a.bun"));
    EXPECT_FALSE(package->HasBundleInfo("z.bun"));
    // One match is enough: the file has initial but not level.
    EXPECT_TRUE(package->GetBundleInfo("a.bun")->ContainsTypes({"level", "initial"}));
    EXPECT_FALSE(package->GetBundleInfo("b.bun")->ContainsTypes({"initial"}));
    // A tag without files is passed over here, unlike in GetDownloadList, where it is an error.
    ASSERT_EQ(package->GetBundlesByTags({"shop-1", "level-9"}).size(), 1U);
    EXPECT_EQ(package->GetBundlesByTags({"shop-1"})[0]->Name, "b.bun");
    EXPECT_EQ(package->GetBundlesByTags({"level-1", "level-2"}).size(), 2U);

    // The name is in the history but with the digest A0, while the list says A1, so the file
    // counts as out of date and has to be fetched.
    const auto history = BundleHistoryInfo::Create(R"({"a.bun": "A0"})");
    ASSERT_EQ(package->GetDownloadListByType(*history, "initial").size(), 1U);
    // Now the digests agree. The list for the type is empty without an error, because the type
    // itself does exist.
    history->LoadJson(R"({"a.bun": "A1"})");
    EXPECT_TRUE(package->GetDownloadListByType(*history, "initial").empty());
    try {
        package->GetDownloadListByType(*history, "level");
        ADD_FAILURE() << "no file is of that type";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Bundle Type not found: level");
    }
}

// Once a live package list exists, the general history is reset against a history found in the content folder or
// among the shipped files.
TEST(OlderUpdater, TheBundleHistoryIsResetAgainstTheOneFoundOnceThePackageListExists)
{
    const TemporaryFolder folder;
    const auto service = New<Vessa::WebService::BundleUpdateService>();
    service->UseNewBundleUpdateService = false;
    // Three separate folders, so that it can be told which of them the history used for the reset
    // came from.
    service->Folders = {
        .SecureDocuments = folder / "secure", .Content = folder / "content", .Shipped = folder / "shipped"};
    for (const auto* place : {"secure", "content", "shipped"})
        Directory::Create(folder / place);
    File::WriteAllText(service->GetHistoryPath(), R"({"a.bun": "A1", "b.bun": "B1"})");
    // It differs from the live history in a.bun and agrees in b.bun, so a reset leaves a visible
    // mark on one of the two only.
    File::WriteAllText(folder / "shipped/old-history.json", R"({"a.bun": "A0", "b.bun": "B1"})");
    const std::string userPackage = service->GetPackagePath();

    service->ResetBundleHistory("old-history.json", userPackage);
    // The step is announced even when there turns out to be nothing to do.
    EXPECT_EQ(service->SetupProgress().Message, "reset bundle history json");
    EXPECT_EQ(service->History()->GetMd5("b.bun"), "B1") << "no live package list yet: nothing changes";

    // An empty table is enough: the reset asks whether the list exists, not what is in it.
    File::WriteAllText(userPackage, "{}");
    service->ResetBundleHistory("old-history.json", userPackage);
    // The live A1 differs from the shipped A0, so the file was fetched after shipping and its
    // digest is kept.
    EXPECT_EQ(service->History()->GetMd5("a.bun"), "A1");
    EXPECT_EQ(service->History()->GetMd5("b.bun"), std::nullopt) << "the shipped history records it as it is";

    // The content folder's copy comes first.
    File::WriteAllText(folder / "content/old-history.json", R"({"a.bun": "A1"})");
    service->ResetBundleHistory("old-history.json", userPackage);
    // The content copy says A1, as the live history does, so the digest is dropped. The shipped
    // copy with A0 would have kept it, which shows that the content folder was asked first.
    EXPECT_EQ(service->History()->GetMd5("a.bun"), std::nullopt);
}

// The version asked for reads as its mode, and the settings go into the logs as one line.
TEST(OlderUpdater, TheSettingsReadTheirVersionAsAModeAndKeepAHashOfTheirOwn)
{
    using Vessa::WebService::CheckForUpdateSettings;
    using Vessa::WebService::VersionHashMode;
    // Two words are modes of their own. Any other text is taken as a particular version, and so is
    // an empty one.
    for (const auto& [hash, mode] : {std::pair{"stable", VersionHashMode::stable},
                                     {"latest", VersionHashMode::latest},
                                     {"a1a00ca9", VersionHashMode::custom},
                                     {"", VersionHashMode::custom}})
        EXPECT_EQ(CheckForUpdateSettings{.VersionHash = hash}.VersionHashMode(), mode) << hash;

    CheckForUpdateSettings settings{.Platform = Vessa::BuildPlatform::Platform::ggl,
                                    .TextureQuality = Vessa::WebService::TextureQuality::hd_pvretc1,
                                    .VersionHash = "a1a00ca9"};
    // Choosing custom has no hash to put in, so it must leave the present one alone. The named
    // modes write their own name over it, as the last lines show.
    settings.SetVersionHashMode(VersionHashMode::custom);
    EXPECT_EQ(settings.VersionHash, "a1a00ca9") << "a hash of its own stays";
    // The 2x is not given above; the settings supply it themselves.
    EXPECT_EQ(settings.ToString(), "UpdateSettings: ggl hd_pvretc1 2x a1a00ca9");
    settings.SetVersionHashMode(VersionHashMode::latest);
    EXPECT_EQ(settings.VersionHash, "latest");
}

// The request method picks the server's model; the older one has only the first action. The name of the update
// service replaces any the caller gave, and the tag is sent even when it is null.
TEST(OlderUpdater, TheUpdateCheckAsksTheModelOfItsRequestMethod)
{
    using Vessa::WebService::GeneralBundleUpdateServiceWebService;
    using Vessa::WebService::RequestMethods;
    const GeneralBundleUpdateServiceWebService older("qoxa", RequestMethods::DomainModel);
    const auto first = older.ActionLatestVersion1("1.0", "ggl", "hd_pvretc1", "2x", Json(), "H1", true, {});
    EXPECT_EQ(first->GetRequestParameters()["dataModel"].ToString(), "MobileApplication_BundleUpdateService");
    // The first variant was asked for, but this model does not have it, so the call goes out under
    // the plain action name with the same arguments.
    EXPECT_EQ(first->ActionName(), "actionLatestVersion");
    // The arguments go by position: the null is the tag, and leaving it out would move the hash
    // and the service's name one place forward. The name stands before the flag given by the
    // caller.
    EXPECT_EQ(first->GetArguments().Serialize(), R"(["1.0","ggl","hd_pvretc1","2x",null,"H1","qoxa",true])");

    const Vessa::WebService::GeneralBundleUpdateServiceWebService3 newer("qoxa");
    const auto second = newer.ActionLatestVersion1("1.0", "ggl", "hd_pvretc1", "2x", Json(), "H1", false, {});
    EXPECT_EQ(second->GetRequestParameters()["dataModel"].ToString(), "MobileApplication_BundleUpdateService3");
    EXPECT_EQ(second->ActionName(), "actionLatestVersion1");
    // The caller's app_code is overwritten with the service's own name, while the other parameters
    // pass through unchanged.
    const auto given = newer.ActionLatestVersion(Json::Table({{"app_code", "other"}, {"app_version", "1.0"}}), {});
    EXPECT_EQ(given->ActionName(), "actionLatestVersion");
    EXPECT_EQ(given->GetParamValue("app_code").ToString(), "qoxa");
    EXPECT_EQ(given->GetParamValue("app_version").ToString(), "1.0");
    // The older model calls the same value update_service_dm, so the facade has to pick the
    // parameter's name by the model it asks.
    EXPECT_EQ(older.ActionLatestVersion(Json(), {})->GetParamValue("update_service_dm").ToString(), "qoxa");
    // Eight places, with null for whatever was not given, keep the name in the seventh.
    EXPECT_EQ(older.ActionLatestVersion(Json(), {})->GetArguments().Serialize(),
              R"([null,null,null,null,null,null,"qoxa",null])")
        << "the name alone";

    // The models themselves, as the facade uses them.
    Vessa::WebService::BundleUpdateService3WebService model;
    // Used directly, the model sends the code it is given; replacing it is the work of the facade
    // alone.
    const auto second1 = model.ActionLatestVersion1(Json::Table({{"app_code", "A"}}), {});
    EXPECT_EQ(second1->ActionName(), "actionLatestVersion1");
    EXPECT_EQ(second1->GetParamValue("app_code").ToString(), "A");
}

// The newer updater's general list holds the address of the loose files, whatever it is given; the older one's
// holds what it is given, and keeps its address when given none.
TEST(OlderUpdater, TheNewerUpdatersGeneralListHoldsTheAddressOfTheLooseFiles)
{
    const TemporaryFolder folder;
    for (const bool isNewer : {true, false}) {
        const auto service = New<Vessa::WebService::BundleUpdateService>();
        service->UseNewBundleUpdateService = isNewer;
        service->Folders = {.SecureDocuments = folder.Path(), .Content = folder.Path(), .Shipped = folder.Path()};
        // Two addresses are set one after the other, a real one and then an empty one. The older
        // updater must keep the first, and the newer must heed neither.
        const auto& package = service->Package();
        package->SetBaseUrl("http://127.0.0.1/content/");
        package->SetBaseUrl("");
        if (isNewer)
            EXPECT_THAT(package->BaseUrl(), testing::EndsWith("/content/qoxa/sources/"));
        else
            EXPECT_EQ(package->BaseUrl(), "http://127.0.0.1/content/");
    }
}

// A set-up that fails before its work is handed to a worker, as without the storage folders, ends as an error.
TEST(OlderUpdater, ASetUpThatCannotFindItsFoldersEndsInAnError)
{
    // Takes away the storage folders that a set-up looks for, so that it fails on the calling
    // thread, before any worker is involved.
    Vessa::IO::StoragePath::Reset();
    const auto service = New<Vessa::WebService::BundleUpdateService>();
    // The failure must not reach the caller as an exception. It is kept in the progress, which is
    // where a waiting screen looks.
    EXPECT_NO_THROW(service->Setup());
    EXPECT_EQ(service->SetupProgress().State, Vessa::WebService::BundleUpdateProgressState::Error);
    EXPECT_THAT(service->SetupProgress().Message, testing::StartsWith("Setup error: "));
    // Ended and complete are different things: the state is Error, and nobody may start using the
    // service.
    EXPECT_FALSE(service->IsSetupComplete());
    // A second call after the failure neither throws nor begins anew, so the error stays to be
    // read.
    EXPECT_NO_THROW(service->SetupAsync()) << "begun once";
    EXPECT_EQ(service->SetupProgress().State, Vessa::WebService::BundleUpdateProgressState::Error);
}
