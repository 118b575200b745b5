#include "app/boot/BackupFiles.h"
#include "backend/Server.h"
#include "device/Device.h"
#include "engine/RealTimeHold.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "foundation/threading/ThreadService.h"
#include "net/HttpRequest.h"
#include "net/NetworkStatus.h"
#include "net/ScriptedServer.h"
#include "net/WWWTranscoder.h"
#include "runtime/formats/Encodings.h"
#include "runtime/formats/ZipReader.h"
#include "runtime/formats/ZipWriter.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "social/StandardCloudBackupManager.h"
#include "support/game/PlayerDataTest.h"

#include <gmock/gmock.h>

#include <atomic>

using Vessa::UserService::CloudBackupService;
using Vessa::UserService::StandardCloudBackupManager;
using Manager = StandardCloudBackupManager;

namespace {

Json Record(Json level, Json stamp, const char* path)
{
    return Json::Table(
        {{"user_level", std::move(level)}, {"upload_time_stamp", std::move(stamp)}, {"backup_path", path}});
}

TEST(BackupChoiceTest, TheNewestAndTheNewestOfTheHighestLevel)
{
    struct Case {
        const char* Name;
        std::vector<Json> Records;
        const char* Newest;
        const char* Highest;
    };
    const Case cases[] = {
        {"levels 12 newest, 15 and 15 oldest",
         {Record(15, 100, "old15"), Record(15, 200, "new15"), Record(12, 300, "new12")},
         "new12",
         "new15"},
        {"of two with one stamp the first listed stays",
         {Record(3, 100, "first"), Record(9, 100, "second")},
         "first",
         "first"},
        {"levels and stamps as texts", {Record("4", "10", "a"), Record("2", "20", "b")}, "b", "a"},
        // One broken record must not hide the others.
        {"a record without a level or a whole stamp is left out",
         {Record(5, 10, "good"), Record("five", 20, "bad level"), Record(7, "soon", "bad stamp"),
          Record(Json(), 30, "")},
         "good",
         "good"},
        {"nothing", {}, "", ""},
        {"only levels below the first", {Record(-2, 10, "negative")}, "negative", ""},
    };
    for (const Case& test : cases) {
        const auto choice = Manager::Choose(test.Records);
        EXPECT_EQ(choice.Newest["backup_path"].ToString(), test.Newest) << test.Name;
        EXPECT_EQ(choice.Highest["backup_path"].ToString(), test.Highest) << test.Name;
    }
}

/// Backups of a real save to a real back end on loopback, and their restore.
class CloudBackupTest : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        StartPlayer();
        Player()->UserLevel = 4;
        Database->Connection()->Update(*Player());
        _backend.emplace(0, _server.Path(), _server.Path());
        SetBackend(_backend->Url());
        // This device and another have signed in to the login, which alone lets them keep and find its backups.
        for (const std::string& device : {Device::Id(), std::string("another-device")})
            Server("INSERT INTO account_device (account, device) VALUES ('login-1', ?)", {device});
        Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::ReachableViaLocalAreaNetwork;
        Manager::BackupDataList.reset();
        Manager::LatestData = Manager::HighestLevelData = Json();
        Manager::LatestPath.clear();
    }

    void TearDown() override
    {
        Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::NotReachable;
        PlayerDataTest::TearDown();
    }

    /// Until the workers, the requests and their answers are done.
    void Settle()
    {
        for (int round = 0; round < 3; ++round) {
            EXPECT_TRUE(Vessa::Threading::ThreadService::WorkerPool().WaitForIdle(std::chrono::seconds(60)));
            EXPECT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 60));
            RunFrames(3);
        }
    }

    std::vector<Json> Server(std::string_view sql, const std::vector<Json>& values = {})
    {
        return LocalBackend::Store(_server / "backend.db").Run(sql, values);
    }

    /// The newest record of a look-up.
    Json LookUp(const std::string& device, const std::string& login, bool isTemporary = false)
    {
        Json newest;
        bool answered = false;
        Manager::GetLatestDynamo(device, login, isTemporary, [&](const Json& record) {
            newest = record;
            answered = true;
        });
        EXPECT_TRUE(RunUntil([&] { return answered; }, 60));
        return newest;
    }

    /// The folder that a download of that address was unpacked into; empty for a failed one.
    std::string Download(const std::string& address)
    {
        std::atomic<bool> done = false;
        std::string folder;
        Manager::GetLatestS3(address, [&](const std::string& unpacked) {
            folder = unpacked;
            done = true;
        });
        EXPECT_TRUE(Vessa::Threading::ThreadService::WorkerPool().WaitForIdle(std::chrono::seconds(60)));
        EXPECT_TRUE(done);
        return folder;
    }

    /// Files an archive in the back end's store as a backup of another device.
    std::string Store(const Bytes& archive, const std::string& path)
    {
        Server("INSERT INTO backup_archive (path, device, size, data, uploaded) VALUES (?, 'other', ?, ?, '')",
               {path, std::to_string(archive.size()), Base64::Encode(archive)});
        return Manager::BackupStoreAddress() + "user_db_backup/" + path;
    }

    /// The device's save as a backup of another level holds it.
    static Bytes SaveAt(int level)
    {
        TemporaryFolder scratch;
        const std::string copy = scratch / "user.db";
        SQLite::SQLiteConnection(DatabaseManager::UserDbPath()).Execute("VACUUM INTO ?", {copy});
        SQLite::SQLiteConnection(copy).Execute("UPDATE user_data SET user_level = ?", {level});
        return File::ReadAllBytes(copy);
    }

    /// The level in the device's save, as the file holds it.
    static int LevelOnTheDevice()
    {
        return SQLite::SQLiteConnection(DatabaseManager::UserDbPath())
            .ExecuteScalar<int>("SELECT user_level FROM user_data");
    }

    TemporaryFolder _server;
    std::optional<LocalBackend::Server> _backend;
};

TEST_F(CloudBackupTest, ABackupGoesUpIsFoundAndComesBackWhole)
{
    // The first attempt of an installation uploads nothing, and so claims no backup time for the settings to show.
    EXPECT_FALSE(Manager::IsBackupPreferenceInited());
    Manager::DailyBackup(4, "", "");
    Settle();
    EXPECT_TRUE(Manager::IsBackupPreferenceInited());
    EXPECT_FALSE(Manager::LastBackupDateTime());
    EXPECT_TRUE(Server("SELECT * FROM backup_archive").empty());

    Manager::DailyBackup(4, "login-1", "");
    Settle();
    ASSERT_TRUE(Manager::LastBackupDateTime()) << "the time is that of a backup the server holds";
    Manager::DailyBackup(4, "login-1", "");
    Settle();
    const auto records = Server("SELECT user_level, facebook_id FROM backup_record");
    ASSERT_EQ(records.size(), 2u) << "two calls in a row both upload";
    EXPECT_EQ(records[0]["user_level"].ToString(), "4");
    EXPECT_EQ(records[0]["facebook_id"].ToString(), "login-1");
    EXPECT_TRUE(Directory::Files(Paths()->TemporaryPath(), "*.zip").empty()) << "an uploaded archive is deleted";

    // Another device finds them by the login.
    const Json newest = LookUp("another-device", "login-1");
    ASSERT_FALSE(newest.IsNull());
    EXPECT_EQ(newest, Manager::LatestData);
    EXPECT_EQ(Manager::BackupDataList->size(), 2u);
    EXPECT_EQ(Manager::LatestPath,
              Manager::BackupStoreAddress() + "user_db_backup/" + newest["backup_path"].ToString());

    const std::string folder = Download(Manager::LatestPath);
    ASSERT_FALSE(folder.empty());
    const std::string database = Path::Join(folder, "user.db");
    ASSERT_TRUE(File::Exists(database));
    SQLite::SQLiteConnection copy(database);
    EXPECT_EQ(copy.ExecuteScalar<int>("SELECT user_level FROM user_data"), 4);
    EXPECT_TRUE(File::Exists(Path::Join(folder, "playerPrefs.db")));
}

TEST_F(CloudBackupTest, ABackupAtSignInGoesUpOnTheInstallationsFirstAttempt)
{
    // The player has just asked for backups by signing in, so this one is not held back.
    EXPECT_FALSE(Manager::IsBackupPreferenceInited());
    Manager::DailyBackup(5, "login-1", "");
    Settle();
    EXPECT_EQ(Server("SELECT user_level FROM backup_record").size(), 1u);
    EXPECT_TRUE(Manager::LastBackupDateTime());
}

/// The backup of a start that found the servers down, or that they failed, goes up once the game finds them again:
/// once, however often it finds them, and not at all when one went up in the meantime.
TEST_F(CloudBackupTest, ABackupThatMissedTheServersGoesUpOnceTheyAnswer)
{
    using Vessa::Net::AdapterConnectivity;
    using Vessa::Net::HttpRequest;
    using Vessa::Net::NetworkStatus;
    const auto uploads = [this] { return Server("SELECT user_level FROM backup_record").size(); };
    const auto serversAnswer = [this] {
        NetworkStatus::NetworkReachability = AdapterConnectivity::ReachableViaLocalAreaNetwork;
        HttpRequest::ExecuteOnInternetConnectionAvailable();
        Settle();
    };
    Manager::SetLastBackupDateTime(DateTime(2030, 1, 1));

    // The start found no servers: nothing is sent, and nothing is claimed.
    NetworkStatus::NetworkReachability = AdapterConnectivity::NotReachable;
    const std::string zip = Manager::ZipBackup();
    Manager::DailyBackup(4, "login-1", zip);
    Settle();
    EXPECT_EQ(uploads(), 0u);
    EXPECT_TRUE(Manager::IsBackupAwaitingServers());
    EXPECT_EQ(Manager::LastBackupDateTime(), DateTime(2030, 1, 1));
    EXPECT_FALSE(File::Exists(zip)) << "the start's archive is not kept for it";
    serversAnswer();
    EXPECT_EQ(uploads(), 1u);
    EXPECT_FALSE(Manager::IsBackupAwaitingServers());
    EXPECT_NE(Manager::LastBackupDateTime(), DateTime(2030, 1, 1));
    serversAnswer();
    EXPECT_EQ(uploads(), 1u) << "the day's backup goes up once";

    // Servers that went away after the start fail the upload itself; they come back where they were.
    const std::string url = _backend->Url();
    const int port = std::stoi(url.substr(url.rfind(':') + 1));
    _backend.reset();
    Manager::DailyBackup(6, "login-1", "");
    Settle();
    EXPECT_TRUE(Manager::IsBackupAwaitingServers());
    _backend.emplace(port, _server.Path(), _server.Path());
    serversAnswer();
    const auto records = Server("SELECT user_level, facebook_id FROM backup_record ORDER BY rowid");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]["user_level"].ToString(), "6");
    EXPECT_EQ(records[1]["facebook_id"].ToString(), "login-1");

    // A backup that went up while one waited, as at signing in, stands for it.
    NetworkStatus::NetworkReachability = AdapterConnectivity::NotReachable;
    Manager::DailyBackup(4, "login-1", "");
    Settle();
    EXPECT_TRUE(Manager::IsBackupAwaitingServers());
    NetworkStatus::NetworkReachability = AdapterConnectivity::ReachableViaLocalAreaNetwork;
    Manager::DailyBackup(4, "login-1", "");
    Settle();
    EXPECT_FALSE(Manager::IsBackupAwaitingServers());
    serversAnswer();
    EXPECT_EQ(uploads(), 3u);
    EXPECT_TRUE(Directory::Files(Paths()->TemporaryPath(), "*.zip").empty());
}

/// Servers that stop taking connections under a running game are marked away by the request that failed to reach
/// them, not by one they answered with an error; their first answer after it marks them back and tells their return
/// once, and the backup that failed goes up then.
TEST_F(CloudBackupTest, ServersThatTakeNoConnectionAreAwayUntilTheyAnswerAgain)
{
    using Vessa::Net::AdapterConnectivity;
    using Vessa::Net::HttpRequest;
    using Vessa::Net::NetworkStatus;
    const auto uploads = [this] { return Server("SELECT user_level FROM backup_record").size(); };
    int returns = 0;
    const auto counted = HttpRequest::OnInternetConnectionAvailable().Subscribe([&] { ++returns; });
    const auto ask = [this](const std::string& path) {
        const auto request = New<HttpRequest>();
        request->Url = _backend->Url() + path;
        request->MaxRetries = 0;
        const auto ended = std::make_shared<std::atomic<bool>>(false);
        request->RequestDone.Add([ended](HttpRequest&) { *ended = true; });
        request->RequestFailed.Add([ended](HttpRequest&, const Error&) { *ended = true; });
        request->Start();
        // The exchange goes over a real socket, so the frames wait for it in real time.
        EXPECT_TRUE(AwaitInRealTime([&] { return ended->load(); }, 60));
        Settle();
    };
    Manager::SetLastBackupDateTime(DateTime(2030, 1, 1));

    ask("/no-such-page");
    EXPECT_EQ(NetworkStatus::NetworkReachability, AdapterConnectivity::ReachableViaLocalAreaNetwork)
        << "an error status is an answer";

    const std::string url = _backend->Url();
    const int port = std::stoi(url.substr(url.rfind(':') + 1));
    _backend.reset();
    Manager::DailyBackup(6, "login-1", "");
    Settle();
    EXPECT_TRUE(Manager::IsBackupAwaitingServers());
    EXPECT_EQ(NetworkStatus::NetworkReachability, AdapterConnectivity::NotReachable);
    EXPECT_EQ(returns, 0);

    _backend.emplace(port, _server.Path(), _server.Path());
    EXPECT_EQ(uploads(), 0u) << "nothing goes up before the servers are found";
    ask("/no-such-page");
    EXPECT_EQ(NetworkStatus::NetworkReachability, AdapterConnectivity::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(returns, 1);
    EXPECT_FALSE(Manager::IsBackupAwaitingServers());
    const auto records = Server("SELECT user_level FROM backup_record");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["user_level"].ToString(), "6");

    ask("/no-such-page");
    EXPECT_EQ(returns, 1) << "the return is told once";
    EXPECT_EQ(uploads(), 1u);
}

TEST_F(CloudBackupTest, AnotherPlayersLookUpLeavesTheOwnRecordsAlone)
{
    Manager::SetLastBackupDateTime(DateTime(2030, 1, 1));
    Manager::DailyBackup(4, "login-1", "");
    Settle();
    EXPECT_FALSE(LookUp("", "login-1", true).IsNull());
    EXPECT_FALSE(Manager::BackupDataList);
    EXPECT_TRUE(Manager::LatestPath.empty());

    // An empty answer keeps what an earlier look-up found.
    const Json mine = LookUp("", "login-1");
    EXPECT_TRUE(LookUp("nobody", "none").IsNull());
    EXPECT_EQ(Manager::LatestData, mine);
}

TEST_F(CloudBackupTest, OnlyAWholeArchiveIsUnpackedAndNothingElseIsLeftBeside_It)
{
    ZipWriter good;
    good.AddText("user.db", "the save");
    good.AddText("playerPrefs.txt", "prefs");
    ZipWriter stranger;
    stranger.AddText("user.db", "a stranger's save");
    stranger.AddText("extra.db", "what this archive lacks");
    Bytes truncated = good.ToBytes();
    truncated.resize(truncated.size() / 2);
    Bytes corrupted = good.ToBytes();
    corrupted[40] ^= 0xff;

    ASSERT_FALSE(Download(Store(stranger.ToBytes(), "0a.zip")).empty());
    struct Case {
        const char* Name;
        std::string Address;
    };
    // A damaged archive leaves nothing of it in the folder, which a failed download does not give.
    const Case damaged[] = {
        {"a cut-off archive", Store(truncated, "0b.zip")},
        {"an entry that fails its checksum", Store(corrupted, "0c.zip")},
        {"no zip at all", Store(ToBytes("not a zip"), "0d.zip")},
    };
    for (const Case& test : damaged) {
        const std::string folder = Download(test.Address);
        ASSERT_FALSE(folder.empty()) << test.Name;
        EXPECT_TRUE(Directory::Files(folder).empty()) << test.Name;
    }
    EXPECT_EQ(Download(Manager::BackupStoreAddress() + "user_db_backup/0e.zip"), "") << "no such archive";

    const std::string folder = Download(Store(good.ToBytes(), "0f.zip"));
    ASSERT_FALSE(folder.empty());
    std::vector<std::string> names;
    for (const std::string& file : Directory::Files(folder))
        names.push_back(Path::FileName(file));
    EXPECT_THAT(names, testing::UnorderedElementsAre("user.db", "playerPrefs.txt"));
    EXPECT_EQ(File::ReadAllText(Path::Join(folder, "user.db")), "the save");
}

TEST_F(CloudBackupTest, TheArchiveHoldsTheSaveAsCommittedWhileTheGameWrites)
{
    std::string zip;
    {
        // Another connection holds a write under way.
        SQLite::SQLiteConnection writer(DatabaseManager::UserDbPath());
        writer.Execute("BEGIN IMMEDIATE");
        writer.Execute("UPDATE user_data SET user_level = 99");
        zip = Manager::ZipBackup();
        writer.Execute("ROLLBACK");
    }
    ASSERT_FALSE(zip.empty());
    const ZipReader archive(zip);
    ASSERT_TRUE(archive.Find("user.db"));
    TemporaryFolder unpacked;
    archive.ExtractAll(unpacked.Path());
    SQLite::SQLiteConnection copy(unpacked / "user.db");
    EXPECT_EQ(copy.ExecuteScalar<std::string>("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(copy.ExecuteScalar<int>("SELECT user_level FROM user_data"), 4);
    File::Delete(zip);

    // Without a copy of the save there is no archive to send.
    EXPECT_EQ(New<CloudBackupService>(Details)->ZipFiles({Paths()->GetSecureDocumentPath("TimeLog.dk")}), "");
}

/// A restore takes a backup only whole and sound: every file that it brings opens and passes its checks before
/// anything of the device is replaced, and only the files that a backup holds are taken, each within its size.
TEST_F(CloudBackupTest, ARestoreTakesOnlyASoundBackupAndOnlyTheFilesABackupHolds)
{
    const Bytes save = SaveAt(9);
    Bytes damaged = save;
    // The first table's page, whose header no longer reads.
    std::fill_n(damaged.begin() + 4096, 16, uint8_t{0xff});
    const auto archive = [&](const Bytes& database, const std::string& other = {}, const std::string& content = {}) {
        ZipWriter zip;
        zip.Add("user.db", database);
        zip.AddText("playerPrefs.txt", R"({"from": "the backup"})");
        if (!other.empty())
            zip.AddText(other, content);
        return zip.ToBytes();
    };
    struct Case {
        const char* Name;
        Bytes Archive;
    };
    const Case unsound[] = {
        {"a save with a damaged page", archive(damaged)},
        {"a save that is no database", archive(ToBytes("not a save"))},
        {"an empty save", archive({})},
        {"a damaged database beside a sound save", archive(save, "playerPrefs.db", "garbage")},
        {"empty preferences beside a sound save", archive(save, "playerPrefs.db", "")},
        {"preferences that do not parse", archive(save, "player_preference.json", "{ half")},
    };
    int number = 0;
    for (const Case& test : unsound) {
        SCOPED_TRACE(test.Name);
        const std::string folder = Download(Store(test.Archive, fmt::format("1{}.zip", number++)));
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(BackupFiles::Restore(folder, {}, [this] { Database->Disconnect(); }), BackupFiles::Outcome::Unsound);
        EXPECT_TRUE(Database->IsConnected()) << "the device's save stays open";
        EXPECT_EQ(LevelOnTheDevice(), 4);
        EXPECT_FALSE(File::Exists(DatabaseManager::UserDbPath() + ".restored"));
    }

    // A cache that the server fills again, a file larger than it may be and one that no backup holds: a 100 KB
    // archive must not unpack into hundreds of megabytes, nor its garbage lock the player out.
    ZipWriter sound;
    sound.Add("user.db", save);
    sound.AddText("orb_ly.db", "garbage");
    sound.Add("TimeLog.dk", Bytes(9 << 20, 'x'));
    sound.Add("stranger.bin", Bytes(64 << 20, 0));
    sound.AddText("../playerPrefs.txt", R"({"from": "outside"})");
    sound.AddText("bundle-package.main.json", R"({"tags": []})");
    sound.AddText("bundle-history.main.json", R"({"cut": "sho)");
    const Bytes packed = sound.ToBytes();
    ZipWriter crowded;
    for (int record = 0; record < 100; ++record)
        crowded.AddText(fmt::format("bundle-{}.json", record), "{}");
    EXPECT_TRUE(Directory::Files(Download(Store(crowded.ToBytes(), "3.zip"))).empty())
        << "more files than a backup holds";
    EXPECT_LT(packed.size(), 200u << 10);
    const std::string folder = Download(Store(packed, "2.zip"));
    ASSERT_FALSE(folder.empty());
    std::vector<std::string> names;
    for (const std::string& file : Directory::Files(folder))
        names.push_back(Path::FileName(file));
    EXPECT_THAT(names,
                testing::UnorderedElementsAre("user.db", "bundle-package.main.json", "bundle-history.main.json"));
    EXPECT_FALSE(File::Exists(Path::Join(Path::DirectoryName(folder), "playerPrefs.txt")));

    // What the folder holds beside the backup's files is not installed either.
    File::WriteAllText(Path::Join(folder, "orb_ly.db"), "garbage");
    EXPECT_EQ(BackupFiles::Restore(folder, {}, [this] { Database->Disconnect(); }), BackupFiles::Outcome::Restored);
    EXPECT_EQ(LevelOnTheDevice(), 9);
    EXPECT_FALSE(File::Exists(Paths()->GetSecureDocumentPath("orb_ly.db")));
    EXPECT_FALSE(File::Exists(Paths()->GetSecureDocumentPath("stranger.bin")));
    EXPECT_EQ(File::ReadAllText(Paths()->GetSecureDocumentPath("bundle-package.main.json")), R"({"tags": []})");
    const std::string history = Paths()->GetSecureDocumentPath("bundle-history.main.json");
    EXPECT_FALSE(File::Exists(history) && File::ReadAllText(history) == R"({"cut": "sho)")
        << "a bundle record that does not read is left out, and the rest restored";
    const std::string timeLog = Paths()->GetSecureDocumentPath("TimeLog.dk");
    EXPECT_FALSE(File::Exists(timeLog) && File::Length(timeLog) == 9 << 20);
}
/// A back end that misbehaves in each way a reply can: the backup and the look-up end within the request's time-out
/// as failures, the settings claim no backup, no archive is left behind and the save stays as it was.
TEST_F(CloudBackupTest, AMisbehavingBackEndTakesNoBackupAndLeavesTheSaveAlone)
{
    using Then = ScriptedServer::Then;
    Manager::DailyBackup(4, "login-1", "");
    Settle();
    const Json found = LookUp(Device::Id(), "login-1");
    ASSERT_FALSE(found.IsNull());
    const DateTime claimed(2030, 1, 1);
    Manager::SetLastBackupDateTime(claimed);
    const auto status = [](const char* line) {
        return fmt::format("HTTP/1.1 {}\r\nContent-Length: 2\r\n\r\n{{}}", line);
    };
    const std::pair<const char*, ScriptedServer::Reply> replies[] = {
        {"an error status", {status("500 Internal Server Error")}},
        {"busy", {status("503 Service Unavailable")}},
        {"not found", {status("404 Not Found")}},
        {"a cut-off body",
         {"HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\n{\"children\":[{\"type\":\"protocol\",", Then::Close}},
        {"garbage", ScriptedServer::Ok("\x89PNG\r\n\x1a\n this is no reply <html>")},
        {"tens of megabytes",
         {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n{\"children\":[", Then::Close, std::string(64 * 1024, ' '),
          std::int64_t{48} << 20}},
        {"accepted and never answered", {"", Then::Stall}},
    };
    for (const auto& [name, reply] : replies) {
        SCOPED_TRACE(name);
        ScriptedServer server(reply);
        SetBackend(server.Url());
        const auto records = Server("SELECT COUNT(*) AS n FROM backup_record").at(0)["n"];
        const auto started = std::chrono::steady_clock::now();
        Manager::DailyBackup(4, "login-1", "");
        Settle();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(45)) << "within the time-out";
        EXPECT_EQ(server.Requests().size(), 1u) << "the archive went out, and nothing registered it";
        EXPECT_EQ(Manager::LastBackupDateTime(), claimed);
        EXPECT_EQ(Server("SELECT COUNT(*) AS n FROM backup_record").at(0)["n"], records);
        EXPECT_TRUE(Directory::Files(Paths()->TemporaryPath(), "*.zip").empty());
        EXPECT_EQ(LevelOnTheDevice(), 4);
        // A look-up that stalls ends by the same time-out, which a second wait would only repeat.
        if (reply.Ending == Then::Stall)
            continue;

        bool answered = false, failed = false;
        Manager::GetLatestDynamo(
            Device::Id(), "login-1", false, [&](const Json&) { answered = true; }, [&] { failed = true; });
        EXPECT_TRUE(RunUntil([&] { return answered || failed; }, 60));
        EXPECT_TRUE(failed);
        EXPECT_FALSE(answered);
        EXPECT_EQ(Manager::LatestData, found) << "what the last good look-up found stays";
    }
}
}

namespace {

/// Counts what the service is told of its upload.
class CountingBackup : public CloudBackupService {
public:
    using CloudBackupService::CloudBackupService;
    void OnUploadComplete(const std::vector<std::string>&, int64_t, DateTime, const std::string&) override
    {
        ++Completed;
    }
    void OnUploadFailure(const std::vector<std::exception_ptr>&) override { ++Failed; }
    std::atomic<int> Completed = 0, Failed = 0;
};

/// Answers each call of an envelope with that protocol node, under the call's id.
ScriptedServer::Script AnsweringEachCallWith(const std::string& node)
{
    return [node](const std::string& request) {
        const std::string form = request.substr(request.find("\r\n\r\n") + 4);
        const Json calls = Json::Parse(Vessa::Net::WWWTranscoder::URLDecode(form.substr(form.find('=') + 1)));
        std::string children;
        for (const Json& call : calls.Items())
            children += fmt::format(R"({}{{"type":"protocol","requestId":{}{}}})", children.empty() ? "" : ",",
                                    call["id"].Serialize(),
                                    fmt::format(fmt::runtime(node), call["data"]["params"]["requestId"].Serialize()));
        return ScriptedServer::Ok(R"({"children":[)" + children + "]}");
    };
}

}

TEST_F(CloudBackupTest, AnUploadsAnswerWithoutDataIsAFailureAndOneWithoutAnAnswerTellsNothing)
{
    struct Case {
        const char* Name;
        std::string Node;
        int Failed;
    };
    const Case cases[] = {
        {"no answer", "", 0},
        {"an answer without data", R"(,"data":{{"requestId":{}}})", 1},
        {"an answer whose data is no table", R"(,"data":{{"requestId":{},"data":"stored"}})", 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        ScriptedServer server(AnsweringEachCallWith(test.Node));
        SetBackend(server.Url());
        const std::string archive = Paths()->GetTemporaryPath("upload.zip");
        File::WriteAllText(archive, "an archive");
        const auto service = New<CountingBackup>(Vessa::ApplicationDetails::CurrentDetails(), Device::Id());
        service->UploadFiles(4, "login-1", archive, {});
        Settle();
        EXPECT_EQ(server.Requests().size(), 1u) << "the archive went out, and nothing registered it";
        EXPECT_EQ(service->Failed, test.Failed);
        EXPECT_EQ(service->Completed, 0);
    }
}
