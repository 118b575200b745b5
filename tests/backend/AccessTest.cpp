#include "backend/Server.h"
#include "backend/models/ContestWorld.h"
#include "runtime/formats/Encodings.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"
#include "support/Folders.h"

#include <gmock/gmock.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

/// A real back end on loopback, and a client that speaks to it as the game does.
class BackendAccessTest : public testing::Test {
protected:
    explicit BackendAccessTest(LocalBackend::ServerSwitches switches = {})
        : _backend(0, _folder.Path(), _folder.Path(), switches), _client(_backend.Url())
    {
        _client.set_read_timeout(20);
    }

    /// The data of one call of the protocol; a failure's message under "exception".
    Json Call(const std::string& model, const std::string& action, Json args, httplib::Client* client = nullptr)
    {
        const Json calls = Json::ListOf(
            std::vector<Json>{Json::Table({{"id", 1},
                                           {"data", Json::Table({{"module", "protocol_domain_model"},
                                                                 {"params", Json::Table({{"dataModel", model},
                                                                                         {"funcName", action},
                                                                                         {"args", std::move(args)},
                                                                                         {"requestId", 1}})}})}})});
        const auto reply = (client ? *client : _client)
                               .Post("/ACP/request-vantor.php", "%7B%7D=" + PercentEncoding::Encode(calls.Serialize()),
                                     "application/x-www-form-urlencoded");
        if (!reply)
            return Json();
        const Json answer = Json::Parse(reply->body)["children"].At(0)["data"];
        return answer.Contains("exception") ? Json::Table({{"exception", answer["exception"]["message"]}})
                                            : answer["data"];
    }

    /// The data of a store action, or null for a refusal.
    Json Store(const std::string& action, const Json& arguments)
    {
        const auto reply = _client.Post("/store/" + action, arguments.Serialize(), "application/json");
        return reply && reply->status == 200 ? Json::Parse(reply->body)["data"] : Json();
    }

    Json SignInAnswer(const std::string& name, const std::string& device, const std::string& phrase)
    {
        return Call("Vessa_UserService_AccountService", "actionSignIn",
                    Json::ListOf(std::vector<Json>{name, device, phrase}));
    }

    std::string SignIn(const std::string& name, const std::string& device, const std::string& phrase = "rose garden")
    {
        return SignInAnswer(name, device, phrase)["id"].ToString();
    }

    Json Backups(const std::string& device, const std::string& login)
    {
        return Call("Vessa_UserService_CloudBackupService", "actionGetUserBackUpPath",
                    Json::ListOf(std::vector<Json>{"qoxa", device, "desktop", "1", "1", login}));
    }

    /// Keeps an archive from the device and records it under the login; the path, or empty when it was refused.
    std::string BackUp(const std::string& device, const std::string& login)
    {
        const std::string path =
            Call("Vessa_UserService_CloudBackupService", "actionSaveProgress",
                 Json::ListOf(std::vector<Json>{device, "qoxa", "1", Base64::Encode(ToBytes("the save"))}))["path"]
                .ToString();
        const Json recorded = Call("Vessa_UserService_CloudBackupService", "actionSetUserBackUpPath",
                                   Json::ListOf(std::vector<Json>{"qoxa", device, "desktop", "1", "7", path, login}));
        return recorded["success"].ToString() == "1" ? path : "";
    }

    TemporaryFolder _folder;
    LocalBackend::Server _backend;
    httplib::Client _client;
};

TEST_F(BackendAccessTest, AnAccountsBackupsGoOnlyToDevicesThatSignedInToIt)
{
    const std::string account = SignIn("Mira Sol", "device-a");
    ASSERT_FALSE(account.empty());
    const std::string path = BackUp("device-a", account);
    ASSERT_FALSE(path.empty());

    EXPECT_EQ(Backups("device-b", account).Count(), 0) << "a stranger who learnt the account's id";
    EXPECT_EQ(BackUp("device-b", account), "") << "nor may a stranger slip a backup in under the account";
    EXPECT_EQ(Backups("device-a", account).Count(), 1);

    // Signed in to the account, the second device is one of the player's: it finds the backup, also with its own.
    EXPECT_EQ(SignIn("mira sol", "device-b"), account);
    EXPECT_FALSE(BackUp("device-b", account).empty());
    EXPECT_EQ(Backups("device-b", account).Count(), 2);
    EXPECT_EQ(Backups("device-b", "none").Count(), 1) << "without the login, only the device's own";
    EXPECT_EQ(_client.Get("/backup/user_db_backup/" + path)->body, "the save");
    EXPECT_EQ(SignIn("Mira Sol", ""), "") << "a sign-in needs the device";
}

// A device's deletion of its backups takes its own only: another device's, under an account or not, stay.
TEST_F(BackendAccessTest, ADeviceDeletesOnlyItsOwnBackups)
{
    const std::string account = SignIn("Mira Sol", "device-a");
    ASSERT_FALSE(BackUp("device-a", account).empty());
    ASSERT_FALSE(BackUp("device-c", "none").empty());
    ASSERT_FALSE(BackUp("device-b", "none").empty());
    const auto remove = [&](const Json& device) {
        return Call("Vessa_UserService_CloudBackupService", "actionDeleteUserBackUpPath",
                    Json::ListOf(std::vector<Json>{"qoxa", device}));
    };
    for (const Json& stranger : {Json("device-b"), Json(""), Json("device-a' OR '1'='1")})
        remove(stranger);
    EXPECT_EQ(Backups("device-b", "none").Count(), 0);
    EXPECT_EQ(Backups("device-a", account).Count(), 1);
    EXPECT_EQ(Backups("device-c", "none").Count(), 1);
}

// Two devices signed in to one account keep backups under it. Whoever names a device, or the account in its place,
// takes only the backups that the named device kept; the account's other backups stay, also to the device that asked.
TEST_F(BackendAccessTest, ADeletionUnderAnAccountTakesOnlyTheAskingDevicesBackups)
{
    const std::string account = SignIn("Mira Sol", "device-a");
    ASSERT_EQ(SignIn("Mira Sol", "device-b"), account);
    ASSERT_FALSE(BackUp("device-a", account).empty());
    ASSERT_FALSE(BackUp("device-b", account).empty());
    ASSERT_FALSE(BackUp("device-b", "none").empty());
    const auto remove = [&](const std::string& device) {
        return Call("Vessa_UserService_CloudBackupService", "actionDeleteUserBackUpPath",
                    Json::ListOf(std::vector<Json>{"qoxa", device}));
    };
    remove(account);
    remove("device-c");
    EXPECT_EQ(Backups("device-a", account).Count(), 2) << "nothing went for a name that is no device's";
    EXPECT_EQ(Backups("device-b", "none").Count(), 2);

    EXPECT_EQ(remove("device-b")["success"].ToString(), "1");
    EXPECT_EQ(Backups("device-b", "none").Count(), 0);
    EXPECT_EQ(Backups("device-b", account).Count(), 1) << "the other device's backup under the account stays";
    EXPECT_EQ(Backups("device-a", "none").Count(), 1);
}

TEST_F(BackendAccessTest, AProfileKeepsItsPrivateFieldsAndItsLoginToItsOwnDevices)
{
    const std::string account = SignIn("Mira Sol", "device-a");
    const Json own = Call("Social_Social", "actionGetUserProfile_1",
                          Json::ListOf(std::vector<Json>{Json::Table({{"deviceUniqueId", "device-a"}})}));
    const std::string userId = own["user_id"].ToString();
    ASSERT_FALSE(userId.empty());
    const auto update = [&](const char* device, const char* name) {
        return Call("Social_Social", "actionUpdateUserProfile_1",
                    Json::ListOf(std::vector<Json>{Json::Table({{"currentUsingDevice", device},
                                                                {"userId", userId},
                                                                {"facebookId", account},
                                                                {"userName", name},
                                                                {"contactInfo", "mira@example.org"}})}));
    };
    ASSERT_TRUE(update("device-a", "Mira").Contains("success"));

    // Anyone who saw the user id in a contest entry.
    const Json shown = Call("Social_Social", "actionGetUserProfilesByUserId",
                            Json::ListOf(std::vector<Json>{"qoxa", userId, "desktop", "1.0", "0"}))["profiles"];
    ASSERT_EQ(shown.Count(), 1);
    EXPECT_EQ(shown.At(0)["user_display_name"].ToString(), "Mira");
    for (const char* field : {"device_unique_id", "contact_info", "facebook_id"})
        EXPECT_FALSE(shown.At(0).Contains(field)) << field;

    // A stranger with the account's id neither gets the profile linked to it nor takes it over.
    const Json asked =
        Call("Social_Social", "actionGetUserProfile_1",
             Json::ListOf(std::vector<Json>{Json::Table({{"deviceUniqueId", "device-b"}, {"facebookId", account}})}));
    EXPECT_NE(asked["user_id"].ToString(), userId);
    EXPECT_TRUE(update("device-b", "Taken").Contains("failure"));

    // The player's second device, signed in, does both.
    SignIn("Mira Sol", "device-c");
    const Json linked =
        Call("Social_Social", "actionGetUserProfile_1",
             Json::ListOf(std::vector<Json>{Json::Table({{"deviceUniqueId", "device-c"}, {"facebookId", account}})}));
    EXPECT_EQ(linked["user_id"].ToString(), userId);
    EXPECT_EQ(linked["contact_info"].ToString(), "mira@example.org");
    EXPECT_FALSE(linked.Contains("device_unique_id")) << "that is the first device's secret";
    EXPECT_TRUE(update("device-c", "Mira on the laptop").Contains("success"));
}

// Knowing an account's name is not knowing the account. A stranger who signs in with the name alone is refused at
// that first step, and then neither lists nor fetches the account's backups nor gets its profile, and no answer gives
// the stranger the first device's id, with which the device's backups and purchases would be his. Wrong pass phrases
// are refused in words, and after a few the account takes none for a while, not even the right one. The player's
// second device, which knows the phrase, restores the backup as before, and is not given the first device's id either.
TEST_F(BackendAccessTest, ANameWithoutItsPassPhraseSignsNoDeviceIn)
{
    Clock::UseVirtual(DateTime(2030, 5, 17));
    const std::string first = "first-device-5f3a";
    std::vector<std::string> answers;
    const auto heard = [&answers](Json answer) {
        answers.push_back(answer.Serialize());
        return answer;
    };
    const auto profileOf = [&](const std::string& device, const std::string& login) {
        return heard(
            Call("Social_Social", "actionGetUserProfile_1",
                 Json::ListOf(std::vector<Json>{Json::Table({{"deviceUniqueId", device}, {"facebookId", login}})})));
    };
    const std::string account = SignIn("Mira Sol", first, "rose garden");
    ASSERT_FALSE(account.empty());
    const std::string path = BackUp(first, account);
    const std::string userId =
        Call("Social_Social", "actionGetUserProfile_1",
             Json::ListOf(std::vector<Json>{Json::Table({{"deviceUniqueId", first}})}))["user_id"]
            .ToString();
    ASSERT_TRUE(Call("Social_Social", "actionUpdateUserProfile_1",
                     Json::ListOf(std::vector<Json>{
                         Json::Table({{"currentUsingDevice", first}, {"userId", userId}, {"facebookId", account}})}))
                    .Contains("success"));
    const std::string receipt =
        Store("buy", Json::Table({{"device", first}, {"id", "qoxa_gems_4.99"}}))["receipt"].ToString();
    ASSERT_FALSE(receipt.empty());

    struct Try {
        const char* Phrase;
        const char* Words;
    };
    const Try tries[] = {
        {"", "That is not this account's pass phrase."},
        {"Rose Garden", "That is not this account's pass phrase."},
        {"rose", "That is not this account's pass phrase. Too many wrong pass phrases: try again in 30 seconds."},
        {"rose garden", "Too many wrong pass phrases: try again in 30 seconds."},
    };
    for (const Try& attempt : tries) {
        const Json refused = heard(SignInAnswer("mira sol", "stranger", attempt.Phrase));
        EXPECT_FALSE(refused.Contains("id")) << attempt.Phrase;
        EXPECT_EQ(refused["failure"].ToString(), attempt.Words) << attempt.Phrase;
    }
    EXPECT_EQ(heard(Backups("stranger", account)).Count(), 0);
    EXPECT_EQ(BackUp("stranger", account), "");
    const Json strangers = profileOf("stranger", account);
    EXPECT_NE(strangers["user_id"].ToString(), userId);
    EXPECT_TRUE(Call("Social_Social", "actionUpdateUserProfile_1",
                     Json::ListOf(std::vector<Json>{Json::Table(
                         {{"currentUsingDevice", "stranger"}, {"userId", userId}, {"facebookId", account}})}))
                    .Contains("failure"));
    heard(Call("Social_Social", "actionGetUserProfilesByUserId",
               Json::ListOf(std::vector<Json>{"qoxa", userId, "desktop", "1.0", "0"})));
    EXPECT_EQ(heard(Store("unfinished", Json::Table({{"device", "stranger"}}))).Count(), 0);
    EXPECT_TRUE(Store("finish", Json::Table({{"device", "stranger"}, {"receipt", receipt}})).IsNull());

    // A further wrong phrase after the hold doubles it; the right one after that lets the player's own device in.
    Clock::Advance(TimeSpan::FromSeconds(31));
    EXPECT_EQ(SignInAnswer("mira sol", "stranger", "roses")["failure"].ToString(),
              "That is not this account's pass phrase. Too many wrong pass phrases: try again in 60 seconds.");
    Clock::Advance(TimeSpan::FromSeconds(61));
    ASSERT_EQ(SignIn("mira sol", "second-device", "rose garden"), account);
    const Json linked = profileOf("second-device", account);
    EXPECT_EQ(linked["user_id"].ToString(), userId);
    EXPECT_FALSE(linked.Contains("device_unique_id"));
    const Json backups = heard(Backups("second-device", account));
    ASSERT_EQ(backups.Count(), 1);
    EXPECT_EQ(backups.At(0)["backup_path"].ToString(), path);
    EXPECT_EQ(_client.Get("/backup/user_db_backup/" + path)->body, "the save");
    EXPECT_EQ(SignInAnswer("mira sol", "stranger", "roses")["failure"].ToString(),
              "That is not this account's pass phrase.")
        << "the right phrase starts the count again";

    for (const std::string& answer : answers)
        EXPECT_THAT(answer, testing::Not(testing::HasSubstr(first)));
    // The first device's backups and purchase are still its own.
    EXPECT_EQ(Backups(first, account).Count(), 1);
    EXPECT_EQ(Store("unfinished", Json::Table({{"device", first}})).Count(), 1);
    Clock::UseReal();
}

// A new account needs a pass phrase to keep; an account made before accounts had one takes one from a device that
// signed in to it then, and from no other.
TEST_F(BackendAccessTest, AnAccountKeepsThePassPhraseOfItsFirstSignIn)
{
    EXPECT_EQ(SignInAnswer("Mira Sol", "device-a", "rose")["failure"].ToString(),
              "A new account needs a pass phrase of at least 6 letters.");
    const std::string account = SignIn("Mira Sol", "device-a", "rose garden");
    ASSERT_FALSE(account.empty());
    const auto kept = LocalBackend::Store(_folder / "backend.db").Run("SELECT kept FROM account_proof");
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_THAT(kept.front()["kept"].ToString(), testing::StartsWith("pbkdf2-sha256$200000$"));
    EXPECT_THAT(kept.front()["kept"].ToString(), testing::Not(testing::HasSubstr("rose")));

    LocalBackend::Store(_folder / "backend.db").Run("DELETE FROM account_proof");
    EXPECT_EQ(SignInAnswer("Mira Sol", "device-b", "my own phrase")["failure"].ToString(),
              "This account has no pass phrase yet: choose one on a device that signed in to it before.");
    EXPECT_EQ(SignIn("Mira Sol", "device-a", "lilac and teal"), account);
    EXPECT_EQ(SignIn("Mira Sol", "device-b", "rose garden"), "");
    EXPECT_EQ(SignIn("Mira Sol", "device-b", "lilac and teal"), account);
}

TEST_F(BackendAccessTest, APurchaseIsFinishedOnlyByTheDeviceThatBoughtIt)
{
    const Json bought = Store("buy", Json::Table({{"device", "device-a"}, {"id", "qoxa_gems_4.99"}}));
    const std::string receipt = bought["receipt"].ToString();
    ASSERT_FALSE(receipt.empty());
    EXPECT_EQ(Store("unfinished", Json::Table({{"device", "device-b"}})).Count(), 0);

    EXPECT_TRUE(Store("finish", Json::Table({{"device", "device-b"}, {"receipt", receipt}})).IsNull());
    EXPECT_TRUE(Store("finish", Json::Table({{"receipt", receipt}})).IsNull());
    const Json check = Json::Table({{"receipt", receipt}, {"id", "qoxa_gems_4.99"}});
    EXPECT_EQ(Store("verify", check).ToString(), "valid") << "the owner's purchase is still to be delivered";
    EXPECT_EQ(Store("unfinished", Json::Table({{"device", "device-a"}})).Count(), 1);

    EXPECT_EQ(Store("finish", Json::Table({{"device", "device-a"}, {"receipt", receipt}})), true);
    EXPECT_EQ(Store("verify", check).ToString(), "DuplicateTransaction");
}

TEST_F(BackendAccessTest, StatisticsAreKeptWithoutTheReceiptsInThem)
{
    const std::string receipt =
        Store("buy", Json::Table({{"device", "device-a"}, {"id", "qoxa_gems_4.99"}}))["receipt"].ToString();
    ASSERT_FALSE(receipt.empty());
    const std::string inText = Json::Table({{"receipt", receipt}, {"sku", "qoxa_gems_4.99"}}).Serialize();
    Call("Vessa_Orbly_OrblyStatistics", "actionIAP",
         Json::ListOf(
             std::vector<Json>{"qoxa", "desktop", "s1", "device-a", "u", "qoxa_gems_4.99", 1, receipt, 0, inText}));
    Call("Vessa_Orbly_OrblyStatistics", "actionAddEvent",
         Json::ListOf(std::vector<Json>{"qoxa", "desktop", "s1", "purchase", "device-a", "u", inText}));

    const std::string signature = receipt.substr(receipt.find('.') + 1);
    LocalBackend::Store kept(_folder / "backend.db", true);
    const auto events = kept.Run("SELECT arguments FROM event");
    ASSERT_EQ(events.size(), 2u);
    for (const Json& event : events) {
        EXPECT_THAT(event["arguments"].ToString(), testing::Not(testing::HasSubstr(signature)));
        EXPECT_THAT(event["arguments"].ToString(), testing::HasSubstr("sha256:")) << "two purchases stay apart";
    }
    EXPECT_THAT(events[0]["arguments"].ToString(), testing::HasSubstr("qoxa_gems_4.99"));
}

TEST_F(BackendAccessTest, TheDevelopersActionsAreRefusedToAServerStartedWithoutTheSwitch)
{
    const Json reset = Call("Qoxa_ContestSystem", "actionCheatResetVotingKey",
                            Json::ListOf(std::vector<Json>{1, "device-a", "desktop", "qoxa", 0}));
    EXPECT_EQ(reset["success"].ToString(), "0");
    EXPECT_EQ(_client.Post("/test/clock", "3600", "text/plain")->status, 404);

    TemporaryFolder other;
    LocalBackend::Server developers(0, other.Path(), other.Path(), {.FollowsPlayer = true, .Developer = true});
    httplib::Client client(developers.Url());
    EXPECT_EQ(Call("Qoxa_ContestSystem", "actionCheatResetVotingKey",
                   Json::ListOf(std::vector<Json>{1, "device-a", "desktop", "qoxa", 0}), &client)["success"]
                  .ToString(),
              "1");
    EXPECT_EQ(client.Post("/test/clock", "0", "text/plain")->status, 200);
}

TEST_F(BackendAccessTest, OnlyTheGameAtTheServersOwnAddressIsAnswered)
{
    const std::string port = _backend.Url().substr(_backend.Url().rfind(':'));
    struct Case {
        const char* Name;
        httplib::Headers Headers;
        int Status;
    };
    const Case cases[] = {
        {"the game", {}, 200},
        {"a host without its port", {{"Host", "127.0.0.1"}}, 200},
        {"localhost", {{"Host", "localhost" + port}}, 200},
        {"a name of a web page that resolves here", {{"Host", "qoxa.example.org" + port}}, 403},
        {"another port", {{"Host", "127.0.0.1:1"}}, 403},
        {"a web page's request", {{"Origin", "http://qoxa.example.org"}}, 403},
        {"a page opened from a file", {{"Origin", "null"}}, 403},
    };
    for (const Case& test : cases) {
        const auto reply = _client.Get("/connection_testing.txt", test.Headers);
        ASSERT_TRUE(reply) << test.Name;
        EXPECT_EQ(reply->status, test.Status) << test.Name;
    }
    const std::string buy = Json::Table({{"device", "device-a"}, {"id", "qoxa_gems_4.99"}}).Serialize();
    EXPECT_EQ(_client.Post("/store/buy", buy, "text/plain")->status, 415) << "a body that a page may send unasked";
    EXPECT_EQ(_client.Post("/store/buy", buy, "application/json")->status, 200);
    EXPECT_EQ(_client.Post("/store/buy", {{"Origin", "http://qoxa.example.org"}}, buy, "application/json")->status,
              403);
}

/// A request sent by hand, as a client that is not the library would.
std::string Exchange(const std::string& url, const std::string& request)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(std::stoi(url.substr(url.rfind(':') + 1)))};
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    std::string answer;
    if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(socket, request.data(), request.size(), MSG_NOSIGNAL) == std::ssize(request)) {
        char buffer[4096];
        for (ssize_t count; (count = recv(socket, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, count);
    }
    close(socket);
    return answer;
}

TEST_F(BackendAccessTest, EachRouteServesFilesOnlyFromItsOwnFolder)
{
    Directory::Create(_folder / "server/files");
    File::WriteAllText(_folder / "server/files/season.json", "{}");
    File::WriteAllText(_folder / "app.db", "the game's data");
    const std::string port = _backend.Url().substr(_backend.Url().rfind(':'));
    const auto get = [&](const std::string& path) {
        const std::string answer = Exchange(_backend.Url(), fmt::format("GET {} HTTP/1.1\r\nHost: 127.0.0.1{}\r\n"
                                                                        "Connection: close\r\n\r\n",
                                                                        path, port));
        return answer.substr(0, answer.find("\r\n"));
    };
    EXPECT_EQ(get("/files/season.json"), "HTTP/1.1 200 OK");
    EXPECT_EQ(get("/files/../../app.db"), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(get("/files/..%2F..%2Fapp.db"), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(get("/content/app.db"), "HTTP/1.1 200 OK");
    // Here the data folder is the content folder, as in many tests: the server's own files stay its own.
    for (const char* own : {"/content/backend.db", "/content/backend.db-wal", "/flaky/backend.db"})
        EXPECT_EQ(get(own), "HTTP/1.1 404 Not Found") << own;
}

// The update sets are the content's bundles by name, run through again; a range past a file's end gets what there is,
// and only one that starts past it is refused.
TEST_F(BackendAccessTest, UpdateSetsAreTheBundlesInTurnAndARangePastTheEndGetsWhatThereIs)
{
    File::WriteAllText(_folder / "a.bun", "0123456789");
    File::WriteAllText(_folder / "b.bun", "abcdef");
    const std::string port = _backend.Url().substr(_backend.Url().rfind(':'));
    const auto get = [&](const std::string& path, const std::string& range) {
        return Exchange(_backend.Url(), fmt::format("GET {} HTTP/1.1\r\nHost: 127.0.0.1{}\r\nRange: {}\r\n"
                                                    "Connection: close\r\n\r\n",
                                                    path, port, range));
    };
    const auto body = [](const std::string& answer) { return answer.substr(answer.find("\r\n\r\n") + 4); };
    const std::string sets = "/qoxa/updates/latest_version/";
    EXPECT_EQ(body(get(sets + "set.1_4x.bun", "bytes=0-1048576")), "0123456789");
    EXPECT_EQ(body(get(sets + "set.2_4x.bun", "bytes=2-1048576")), "cdef");
    EXPECT_EQ(body(get(sets + "set.3_4x.bun", "bytes=0-3")), "0123");
    EXPECT_THAT(get(sets + "set.16_4x.bun", "bytes=0-1048576"), testing::StartsWith("HTTP/1.1 206"));
    EXPECT_THAT(get("/content/b.bun", "bytes=6-10"), testing::StartsWith("HTTP/1.1 416"));
    EXPECT_THAT(get(sets + "set.0_4x.bun", "bytes=0-1"), testing::StartsWith("HTTP/1.1 404"));

    // The client tester's fourteen bundles are the small bundles by name in turn, the large one left out.
    File::WriteAllBytes(_folder / "c.bun", Bytes(5 << 20, 'c'));
    const std::string bundles = "/qoxa/bundles/2.63/05a4d1b0/";
    EXPECT_EQ(body(get(bundles + "animation-1.bun", "bytes=0-20")), "0123456789");
    EXPECT_EQ(body(get(bundles + "animation-2.bun", "bytes=0-20")), "abcdef");
    EXPECT_EQ(body(get(bundles + "animation-3.bun", "bytes=0-20")), "0123456789");
    EXPECT_EQ(body(get(bundles + "boutique-assetbundles-1-ggl.bun", "bytes=0-20")), "0123456789");
    EXPECT_EQ(body(get(bundles + "boutique-assetbundles-6-ggl.bun", "bytes=0-20")), "abcdef");
    EXPECT_THAT(get(bundles + "animation-9.bun", "bytes=0-1"), testing::StartsWith("HTTP/1.1 404"));
    EXPECT_EQ(body(get("/Download/qoxa/bundles/2.99/e26a7604/animation-1.bun", "bytes=4-20")), "456789");
    // The debug component's folder: the content's files, and its two own test files as the first of those bundles.
    const std::string folder = "/Download/qoxa/bundles/2.40/06d2a142/";
    EXPECT_EQ(body(get(folder + "b.bun", "bytes=0-20")), "abcdef");
    EXPECT_EQ(body(get(folder + "item-thumbnails-2x-14.bun", "bytes=0-20")), "0123456789");
    EXPECT_THAT(get(folder + "d.bun", "bytes=0-1"), testing::StartsWith("HTTP/1.1 404"));
}

/// A connection that has sent part of a request's head, after whole requests when it is given some.
class HalfSent {
public:
    explicit HalfSent(const std::string& url, int wholeRequests = 0) : HalfSent(url, Opening(wholeRequests)) {}

    /// A connection that has sent those bytes.
    HalfSent(const std::string& url, std::string_view sent)
    {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(std::stoi(url.substr(url.rfind(':') + 1)))};
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        if (connect(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            Send(sent);
    }
    HalfSent(const HalfSent&) = delete;
    ~HalfSent() { close(_socket); }

    void Send(std::string_view bytes) { send(_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT); }

    /// What of those bytes the connection takes within that long; 0 once it takes no more.
    std::size_t SendSome(std::string_view bytes, int milliseconds)
    {
        pollfd watched{.fd = _socket, .events = POLLOUT};
        if (poll(&watched, 1, milliseconds) != 1 || (watched.revents & (POLLERR | POLLHUP)) != 0)
            return 0;
        const ssize_t count = send(_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        return count > 0 ? std::size_t(count) : 0;
    }

    /// Whether the server has closed the connection, waiting at most that long for it. What it answered is read.
    bool IsClosed(int milliseconds)
    {
        pollfd watched{.fd = _socket, .events = POLLIN};
        if (poll(&watched, 1, milliseconds) != 1)
            return false;
        char buffer[4096];
        ssize_t count = 0;
        while ((count = recv(_socket, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
            Answered.append(buffer, count);
        return count == 0 || errno != EAGAIN;
    }

    std::string Answered;

private:
    static std::string Opening(int wholeRequests)
    {
        std::string opening;
        for (int i = 0; i < wholeRequests; ++i)
            opening += "GET /connection_testing.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        return opening + "GET /connection_testing.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    }

    int _socket = ::socket(AF_INET, SOCK_STREAM, 0);
};

// A body past its route's limit is refused, and its connection ended, long before all of it has come: one that says its
// length, one that comes in chunks and says none, and one sent to a route that takes no body. The server then answers
// as before.
TEST_F(BackendAccessTest, EveryRouteRefusesABodyPastItsLimitHoweverItIsSent)
{
    constexpr std::size_t megabyte = 1 << 20;
    struct Sent {
        std::string_view Head;
        std::size_t Limit;
    };
    const Sent cases[] = {
        {"POST /store/verify HTTP/1.1\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked", megabyte},
        {"POST /ACP/request-vantor.php HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
         "Transfer-Encoding: chunked",
         32 * megabyte},
        {"GET /connection_testing.txt HTTP/1.1\r\nTransfer-Encoding: chunked", 0},
        {"POST /store/verify HTTP/1.1\r\nContent-Type: application/json\r\nContent-Length: 209715200", 0},
    };
    const std::string block(64 << 10, 'x');
    for (const Sent& sent : cases) {
        const bool isChunked = sent.Head.ends_with("chunked");
        HalfSent connection(_backend.Url(), fmt::format("{}\r\nHost: 127.0.0.1{}\r\n\r\n", sent.Head,
                                                        _backend.Url().substr(_backend.Url().rfind(':'))));
        const std::string piece = isChunked ? fmt::format("{:x}\r\n{}\r\n", block.size(), block) : block;
        // Past what the route may take, and what the two ends' buffers hold, the server has read it all.
        const std::size_t enough = sent.Limit + 64 * megabyte;
        std::size_t taken = 0;
        while (taken < enough && !connection.IsClosed(0)) {
            const std::size_t count = connection.SendSome(piece, 2000);
            if (count == 0)
                break;
            taken += count;
        }
        for (int look = 0; look < 50 && !connection.IsClosed(100); ++look) {
        }
        EXPECT_THAT(connection.Answered, testing::StartsWith("HTTP/1.1 413 Payload Too Large")) << sent.Head;
        EXPECT_LT(taken, sent.Limit + 24 * megabyte) << sent.Head;
    }
    EXPECT_EQ(_client.Get("/connection_testing.txt")->body, "1");
}

// The game sends one call to a form; a form of more runs none of them.
TEST_F(BackendAccessTest, AFormOfMoreCallsThanTheGameSendsIsRefusedWhole)
{
    std::vector<Json> calls;
    for (const std::string name : {"crowd one", "crowd two"}) {
        const Json args = Json::ListOf(std::vector<Json>{name, "device-a", "rose garden"});
        calls.push_back(Json::Table(
            {{"id", int(calls.size()) + 1},
             {"data", Json::Table({{"module", "protocol_domain_model"},
                                   {"params", Json::Table({{"dataModel", "Vessa_UserService_AccountService"},
                                                           {"funcName", "actionSignIn"},
                                                           {"args", args},
                                                           {"requestId", 1}})}})}}));
    }
    const auto reply =
        _client.Post("/ACP/request-vantor.php", "%7B%7D=" + PercentEncoding::Encode(Json::ListOf(calls).Serialize()),
                     "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400);
    EXPECT_THAT(reply->body, testing::HasSubstr("A form holds at most 1 call"));
    // Neither name was taken: another phrase makes each a new account.
    for (const std::string name : {"crowd one", "crowd two"})
        EXPECT_FALSE(SignIn(name, "device-b", "another phrase").empty()) << name;
}

// Half-sent requests that go on sending a byte now and then, each before the library's time-out of a read: the server
// goes on answering beside them, and closes them once their heads are overdue. Some come after a whole request on the
// same connection, which is answered first.
TEST_F(BackendAccessTest, RequestsWhoseHeadsDoNotComeNeitherStopTheServerNorStayOpen)
{
    std::vector<std::unique_ptr<HalfSent>> slow;
    for (int i = 0; i < 64; ++i)
        slow.push_back(std::make_unique<HalfSent>(_backend.Url(), i % 8 == 0 ? 1 : 0));
    const auto trickle = [&] {
        for (const auto& connection : slow)
            connection->Send("X");
    };
    for (int second = 0; second < 2; ++second) {
        trickle();
        const auto reply = _client.Get("/connection_testing.txt");
        ASSERT_TRUE(reply) << "the server stopped answering";
        EXPECT_EQ(reply->body, "1");
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    // Sending on, each is closed within a few seconds of its head's limit; the library's own time-out of a read would
    // never close them.
    int closed = 0;
    for (int second = 0; second < LocalBackend::Server::HeadSeconds + 6 && closed < 64; ++second) {
        trickle();
        closed = 0;
        for (const auto& connection : slow)
            closed += connection->IsClosed(second == 0 ? 0 : 15);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_EQ(closed, 64);
    EXPECT_THAT(slow[0]->Answered, testing::StartsWith("HTTP/1.1 200 OK")) << "the whole request before";
    EXPECT_EQ(_client.Get("/connection_testing.txt")->body, "1");
}

// More requests whose bodies come a byte at a time, for ever, than the server has workers: each is told that it is too
// slow and closed once its body's grace is over, so that a client that comes after them and waits for a worker is
// answered rather than left waiting behind them, or cut as overdue.
TEST_F(BackendAccessTest, AClientWaitingForAWorkerBehindSlowBodiesIsAnswered)
{
    const std::string head = fmt::format("POST /store/verify HTTP/1.1\r\nHost: 127.0.0.1{}\r\n"
                                         "Content-Type: application/json\r\nContent-Length: 4096\r\n\r\n{{",
                                         _backend.Url().substr(_backend.Url().rfind(':')));
    std::vector<std::unique_ptr<HalfSent>> slow;
    for (int i = 0; i < 200; ++i)
        slow.push_back(std::make_unique<HalfSent>(_backend.Url(), head));
    std::jthread trickle([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            for (const auto& connection : slow)
                connection->Send(" ");
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    httplib::Client client(_backend.Url());
    client.set_read_timeout(60);
    const auto reply = client.Get("/connection_testing.txt");
    trickle.request_stop();
    trickle.join();
    ASSERT_TRUE(reply) << "closed unanswered: " << httplib::to_string(reply.error());
    EXPECT_EQ(reply->body, "1");
    // The last of them took a worker only as the first were closed; each is told before it is closed.
    int told = 0;
    for (const auto& connection : slow) {
        bool isClosed = false;
        for (int look = 0; look < 200 && !isClosed; ++look)
            isClosed = connection->IsClosed(100);
        told += isClosed && connection->Answered.starts_with("HTTP/1.1 408 Request Timeout");
    }
    EXPECT_EQ(told, 200);
}

// A backup sent on a slow line, steadily but over far longer than the grace of a body, is taken whole.
TEST_F(BackendAccessTest, ABackupSentSlowlyButSteadilyIsTakenWhole)
{
    Bytes archive(48 << 10);
    for (size_t at = 0; at < archive.size(); ++at)
        archive[at] = static_cast<std::uint8_t>(at * 7 % 251);
    const Json calls = Json::ListOf(std::vector<Json>{Json::Table(
        {{"id", 1},
         {"data", Json::Table({{"module", "protocol_domain_model"},
                               {"params", Json::Table({{"dataModel", "Vessa_UserService_CloudBackupService"},
                                                       {"funcName", "actionSaveProgress"},
                                                       {"args", Json::ListOf(std::vector<Json>{
                                                                    "device-a", "qoxa", "1", Base64::Encode(archive)})},
                                                       {"requestId", 1}})}})}})});
    const std::string form = "%7B%7D=" + PercentEncoding::Encode(calls.Serialize());
    HalfSent upload(_backend.Url(), fmt::format("POST /ACP/request-vantor.php HTTP/1.1\r\nHost: 127.0.0.1{}\r\n"
                                                "Content-Type: application/x-www-form-urlencoded\r\n"
                                                "Connection: close\r\nContent-Length: {}\r\n\r\n",
                                                _backend.Url().substr(_backend.Url().rfind(':')), form.size()));
    // Some 16 KB a second, for twice the grace and more.
    const size_t step = form.size() / (4 * (2 * LocalBackend::Server::BodyGraceSeconds + 1)) + 1;
    for (size_t sent = 0; sent < form.size(); sent += step) {
        ASSERT_FALSE(upload.IsClosed(0)) << "cut after " << sent << " bytes: " << upload.Answered;
        upload.Send(std::string_view(form).substr(sent, step));
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    ASSERT_TRUE(upload.IsClosed(30000));
    ASSERT_THAT(upload.Answered, testing::StartsWith("HTTP/1.1 200 OK"));
    const Json answer = Json::Parse(upload.Answered.substr(upload.Answered.find("\r\n\r\n") + 4));
    const std::string path = answer["children"].At(0)["data"]["data"]["path"].ToString();
    ASSERT_FALSE(path.empty()) << upload.Answered;
    const auto stored = _client.Get("/backup/user_db_backup/" + path);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->body, AsText(archive));
}

}

namespace {

int PortOf(const std::string& url)
{
    return std::stoi(url.substr(url.rfind(':') + 1));
}

/// This process's descriptors that listen on the port: bound to it, with no peer.
std::vector<int> ListeningOn(int port)
{
    std::vector<int> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int socket = std::stoi(entry.path().filename().string());
        sockaddr_in own{};
        sockaddr_in peer{};
        socklen_t length = sizeof own;
        socklen_t peerLength = sizeof peer;
        if (getsockname(socket, reinterpret_cast<sockaddr*>(&own), &length) == 0 && own.sin_family == AF_INET &&
            ntohs(own.sin_port) == port && getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
            found.push_back(socket);
    }
    return found;
}

/// Fails the server's next accept, and every one after it, as an error of the system would: its accept loop ends.
void FailAccepts(const std::string& url)
{
    const auto listening = ListeningOn(PortOf(url));
    ASSERT_FALSE(listening.empty());
    ASSERT_EQ(shutdown(listening[0], SHUT_RDWR), 0);
}

/// Whether the condition came true within ten seconds, looking every few milliseconds.
bool Within10s(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

/// What the process writes to stderr, kept in a file for the time of the object.
class StderrKept {
public:
    explicit StderrKept(std::string path) : _path(std::move(path))
    {
        std::fflush(stderr);
        const int file = open(_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(file, STDERR_FILENO);
        close(file);
    }
    StderrKept(const StderrKept&) = delete;
    ~StderrKept()
    {
        dup2(_saved, STDERR_FILENO);
        close(_saved);
    }

    std::string Text() const
    {
        std::fflush(stderr);
        return File::ReadAllText(_path);
    }

private:
    std::string _path;
    int _saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
};

// The accept loop fails for good, as it did once in play when the back end went on running and refused every
// connection: each time the server says so and listens again on its own port, and its clients are answered there.
TEST(BackendListenerThreads, AServerWhoseAcceptsFailListensAgainOnItsPort)
{
    const TemporaryFolder folder;
    const LocalBackend::Server backend(0, folder.Path(), folder.Path());
    const StderrKept log(folder / "stderr.txt");
    httplib::Client client(backend.Url());
    const auto isAnswered = [&] {
        const auto reply = client.Get("/connection_testing.txt");
        return reply && reply->body == "1";
    };
    ASSERT_TRUE(isAnswered());
    for (int round = 0; round < 3; ++round) {
        FailAccepts(backend.Url());
        ASSERT_TRUE(Within10s(isAnswered)) << "round " << round;
    }
    const std::string line =
        fmt::format("qoxa-backend: stopped accepting connections on port {} (Invalid argument); listening again\n",
                    PortOf(backend.Url()));
    EXPECT_EQ(log.Text(), line + line + line);
}

// A stop that comes at once after the start, or as the accept loop has just ended by itself, ends the server.
TEST(BackendListenerThreads, AServerStoppedAtOnceEnds)
{
    const TemporaryFolder folder;
    const StderrKept log(folder / "stderr.txt");
    for (int i = 0; i < 40; ++i) {
        const LocalBackend::Server backend(0, folder.Path(), folder.Path());
        if (i % 2 == 1)
            FailAccepts(backend.Url());
    }
}

// The loop ends while a connection holds a worker; meanwhile another socket takes the port, so that the server, once
// the worker is free, cannot bind it again and waits to try once more. A stop then ends it.
TEST(BackendListenerThreads, AServerStoppedWhileItCannotBindItsPortAgainEnds)
{
    const TemporaryFolder folder;
    const StderrKept log(folder / "stderr.txt");
    auto backend = std::make_unique<LocalBackend::Server>(0, folder.Path(), folder.Path());
    const int port = PortOf(backend->Url());
    auto held = std::make_unique<HalfSent>(backend->Url(), 1);
    ASSERT_TRUE(Within10s([&] { return held->IsClosed(0) || held->Answered.ends_with("\r\n\r\n1"); }));
    ASSERT_TRUE(held->Answered.ends_with("\r\n\r\n1")) << "the first request is answered, the next one is awaited";
    FailAccepts(backend->Url());

    const int taker = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(taker, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port)};
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ASSERT_EQ(bind(taker, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    ASSERT_EQ(listen(taker, 1), 0);
    held.reset();
    // Once the server has let go of its old socket, the taker's is the only one on the port.
    EXPECT_TRUE(Within10s([&] { return ListeningOn(port) == std::vector{taker}; }));
    backend.reset();
    close(taker);
    EXPECT_THAT(log.Text(), testing::HasSubstr("stopped accepting connections"));
}

}

// A place's score on another player's profile is the one the game shows beside a result: 100 for the first, then from
// 99 down to the contest's base percent for the last place, and the base percent alone when nobody is counted.
TEST(BackendContestScore, APlaceScoresAsTheGameShowsIt)
{
    struct Case {
        int Rank, Entrants, BasePercent, Score;
    };
    for (const Case& row : {Case{1, 60, 50, 100}, Case{2, 60, 50, 99}, Case{30, 60, 50, 75}, Case{59, 60, 50, 51},
                            Case{60, 60, 50, 50}, Case{1, 1, 20, 100}, Case{5, 0, 40, 40}, Case{3, 200, 0, 99}})
        EXPECT_EQ(LocalBackend::Contests::PlaceScore(row.Rank, row.Entrants, row.BasePercent), row.Score)
            << row.Rank << " of " << row.Entrants << " from " << row.BasePercent;
}
