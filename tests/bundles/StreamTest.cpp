#include "bundles/BundleFixture.h"
#include "bundles/progress/BundleFileDownloadProgress.h"
#include "bundles/progress/BundleFileDownloadProgressManager.h"
#include "bundles/update/BundleDownloadStream.h"
#include "bundles/update/BundleFileQueue.h"
#include "bundles/update/BundleUpdateInfo.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "net/ServerSettings.h"
#include "runtime/formats/Json.h"
#include "runtime/formats/ZipWriter.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"

#include <gmock/gmock.h>

using namespace Vessa::WebService;

namespace {

/// Queue mode against the loopback back end: the package list names archives that lie in the server's folder.
class QueueDownloads : public BundleTest {
protected:
    void SetUp() override
    {
        GoOnline(ServerFolder.Path());
        CheckForUpdateSettings settings;
        Service = BundleUpdateService::GetOrCreate<ParallelBundleUpdateService>("qoxa", settings, "queue", false);
        Service->UseNewBundleUpdateService = false;
        Service->Folders = {
            .SecureDocuments = Secure.Path(), .Content = ContentFolder.Path(), .Temporary = Temporary.Path()};
        BundleStream::IdleSeconds = 0.2;
    }
    void TearDown() override
    {
        Service->Shutdown();
        RunSeconds(1);
        BundleStream::IdleSeconds = 5;
        ParallelBundleUpdateService::Reset();
    }
    using BundleStream = BundleDownloadStream;

    /// An archive on the server, listed with its real size unless told another.
    void Serve(Json& files, const std::string& name, const std::map<std::string, std::string>& entries,
               std::optional<int64_t> listedSize = {})
    {
        ZipWriter zip;
        for (const auto& [entry, text] : entries)
            zip.AddText(entry, text);
        const std::string path = Path::Join(ServerFolder.Path(), name);
        zip.Save(path);
        files.Add(Json::Table({{"name", name},
                               {"size", std::to_string(listedSize.value_or(File::Length(path)))},
                               {"md5", "MD5-" + name},
                               {"types", Json::List({"level"})},
                               {"tags", Json::List({"level-9"})}}));
    }
    void List(const Json& files)
    {
        const std::string baseUrl = "http://" + Vessa::Net::ServerSettings::Current().BundleUpdateHost + "/content/";
        Service->Package()->SetPackingList(
            Json::Table({{"version_hash", "Q1"}, {"base_url", baseUrl}, {"size", 1}, {"files", files}}));
    }
    Ptr<BundleFileDownloadProgress> Record(const std::string& name)
    {
        return Service->FileProgresses->GetOrCreate(name, nullptr);
    }
    bool Settled(const std::vector<std::string>& names)
    {
        return AwaitInRealTime(
            [&] {
                return std::ranges::all_of(names, [&](const auto& name) {
                    const auto state = Record(name)->State();
                    return state == ProgressState::Complete || state == ProgressState::Error;
                });
            },
            30);
    }

    TemporaryFolder Secure, ContentFolder, Temporary;
    Ptr<ParallelBundleUpdateService> Service;
};

}

TEST_F(QueueDownloads, TheStreamsDownloadCheckAndUnpackQueuedFilesAndRecordThem)
{
    Json files = Json::List();
    Serve(files, "good.bun", {{"Images/2x/good.png", "good"}, {"Images/2x/deep/more.png", "more"}});
    Serve(files, "short.bun", {{"Images/2x/short.png", "short"}}, 5);
    Serve(files, "escape.bun", {{"../../outside.png", "evil"}, {"Images/2x/inside.png", "inside"}});
    List(files);
    Service->Queue->ActivateBundleTypes({"level"});
    Service->DownloadBundle({"level-9"});
    ASSERT_TRUE(Settled({"good.bun", "short.bun", "escape.bun"}));

    EXPECT_EQ(Record("good.bun")->State(), ProgressState::Complete);
    EXPECT_EQ(File::ReadAllText(Path::Join(ContentFolder.Path(), "Images/2x/deep/more.png")), "more");
    EXPECT_EQ(Service->History()->GetMd5("good.bun"), "MD5-good.bun");
    EXPECT_FALSE(File::Exists(Service->GetTempPath("good.bun"))) << "the archive goes once unpacked";

    EXPECT_EQ(Record("short.bun")->State(), ProgressState::Error);
    EXPECT_THAT(Record("short.bun")->GetErrorMessage(),
                testing::StartsWith("Bundle file size not as expected: short.bun [5 != "));
    EXPECT_FALSE(Service->History()->GetMd5("short.bun"));

    EXPECT_EQ(Record("escape.bun")->State(), ProgressState::Error) << "an entry may not leave the content folder";
    EXPECT_FALSE(File::Exists(Path::Join(ContentFolder.Path(), "../../outside.png")));
    EXPECT_FALSE(File::Exists(Path::Join(ContentFolder.Path(), "../outside.png")));
    EXPECT_FALSE(Service->History()->GetMd5("escape.bun"));

    EXPECT_THAT(Service->Queue->QueuedNames(), testing::UnorderedElementsAre("short.bun", "escape.bun"))
        << "failed files stay queued for the next activation";
}
