/*
 * Checks the support mails, help pages and log uploads by catching what is handed to the desktop
 * and by reading what a local back end stored. The fixture starts a player on a real save, fills
 * in the game's details and keeps each mailto address that is opened, which Opened splits into
 * recipient, subject and body. The upload tests add a server and read its database once the
 * transfer is over. One reference code ties the two together: it stands in the mail's body and
 * names the archive that is sent.
 */
#include "features/settings/CustomerService.h"
#include "backend/Server.h"
#include "device/Desktop.h"
#include "engine/RealTimeHold.h"
#include "foundation/config/ApplicationDetails.h"
#include "runtime/Log.h"
#include "runtime/formats/Encodings.h"
#include "runtime/formats/ZipReader.h"
#include "runtime/io/File.h"
#include "runtime/text/Strings.h"
#include "support/game/PlayerDataTest.h"

#include <atomic>
#include <gmock/gmock.h>

using testing::HasSubstr;
using Vessa::CustomerService::CustomerService;

namespace {

/// The support mail as the mail program would get it, over a real save.
class CustomerServiceTest : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        StartPlayer();
        Details->AndroidInfo.DisplayName = "Qoxa";
        Details->AndroidInfo.ApplicationName = "qoxa";
        Details->ApplicationVersion = "1.4.0";
        // The address is the last argument of the command. Commands without a mailto address, such
        // as those that open web pages, are passed over.
        _subscription = Desktop::HandedOver().Subscribe([this](const std::vector<std::string>& command) {
            if (!command.empty() && command.back().starts_with("mailto:"))
                Mails.push_back(command.back());
        });
    }

    struct Mail {
        std::string To, Subject, Body;
    };

    /// The one mail that was opened.
    Mail Opened()
    {
        // EXPECT records a wrong count but lets the function go on, so the empty return below
        // keeps back() from being called on an empty list.
        EXPECT_EQ(Mails.size(), 1u);
        if (Mails.empty())
            return {};
        const std::string url = Mails.back().substr(std::string_view("mailto:").size());
        const auto query = url.find('?');
        const auto body = url.find("&body=");
        // The 9 is the length of "?subject=" and the 6 that of "&body=". In
        // "me?subject=Hi&body=Yo" the question mark is at 2 and "&body=" at 13, so the subject
        // starts at 11 and has 13 - 2 - 9 = 2 characters, and the body starts at 19. Decoding
        // comes after the split, since a decoded "&" or "?" in the text could be mistaken for a
        // separator.
        return {PercentEncoding::Decode(url.substr(0, query)),
                PercentEncoding::Decode(url.substr(query + 9, body - query - 9)),
                PercentEncoding::Decode(url.substr(body + 6))};
    }

    std::vector<std::string> Mails;

private:
    // Declared after Mails and so destroyed before it, which means the listener cannot add to a
    // list that no longer exists.
    Subscription _subscription;
};

TEST_F(CustomerServiceTest, TheMailFollowsItsSettings)
{
    struct Case {
        Vessa::EmailInfo Info;
        bool UseIssue;
        const char* To;
        const char* Greeting;
        bool HasDiagnostics;
    };
    // The first row asks for the issue address and has one. The third asks for it without giving
    // one, and the mail goes to the general support address instead of its own Email. Without
    // debug information the reference line is left out as well.
    const Case cases[] = {
        {{.Email = "hello@qoxa.game", .IssueEmail = "issues@qoxa.game"},
         true,
         "issues@qoxa.game",
         "Hi Taliko,\n",
         true},
        {{.DearPerson = "Mia", .Email = "hello@qoxa.game"}, false, "hello@qoxa.game", "Hi Mia,\n", true},
        {{.Email = "hello@qoxa.game", .WithDebugInfo = false}, true, "support@qoxa.game", "Hi Taliko,\n", false},
    };
    for (const Case& test : cases) {
        // Opened expects exactly one mail, so those of the previous case are removed first.
        Mails.clear();
        CustomerService::SendEmail(Details, "device-1", "Feedback", &test.Info, test.UseIssue, {});
        const Mail mail = Opened();
        EXPECT_EQ(mail.To, test.To);
        EXPECT_EQ(mail.Subject, "Feedback - Qoxa");
        EXPECT_TRUE(mail.Body.starts_with(std::string(test.Greeting) + "I need help with this:\n\n\n\n\n\n"))
            << mail.Body;
        EXPECT_EQ(Strings::Contains(mail.Body, "Ref:"), test.HasDiagnostics) << mail.Body;
    }

    Mails.clear();
    Player()->UserLevel = 4;
    // SendContent takes the place of the usual request for help, and ExtraTitle is put after the
    // game's name in the subject.
    const Vessa::EmailInfo mine{.SendContent = "My order is stuck.", .ExtraTitle = " [beta]"};
    CustomerService::SendEmail(Details, "device-1", "Network Issue", &mine, false, {});
    const Mail mail = Opened();
    EXPECT_EQ(mail.Subject, "Network Issue - Qoxa [beta]");
    EXPECT_THAT(mail.Body, HasSubstr("Hi Taliko,\nMy order is stuck.--------DO NOT DELETE!-------- \n"));
    for (const char* line :
         {"Game:Qoxa \n", "F_Player:qoxa-1.4.0 \n", "U_Level:4 \n", "Category:Network Issue \n", "Language: ??? \n"})
        EXPECT_THAT(mail.Body, HasSubstr(line));
    EXPECT_THAT(mail.Body, testing::ContainsRegex("Ref:[0-9A-F]{32} \n--------DO NOT DELETE!-------- \n$"));

    // Without details there is nothing to write about.
    Mails.clear();
    CustomerService::SendEmail(nullptr, "device-1", "Feedback", nullptr, false, {});
    EXPECT_TRUE(Mails.empty());
}

TEST_F(CustomerServiceTest, TheRequestCodeTellsAVipPlayerApart)
{
    // The letters depend on whether the VIP level is above zero, not on how high it is: 1 and 2
    // give the same ones.
    for (const auto& [vipLevel, letters] : {std::pair{0, "YUT"}, std::pair{1, "VKK"}, std::pair{2, "VKK"}}) {
        Mails.clear();
        Player()->UserVIP_Level = vipLevel;
        CustomerService::SendOtherSuggestionsEmail(Details, "device-1", nullptr, {});
        // The pattern passes through fmt, which reads single braces as a placeholder; the doubled
        // ones come out as {6}, for six digits.
        EXPECT_THAT(Opened().Subject,
                    testing::MatchesRegex(fmt::format("Support Request \\({}[0-9]{{6}}\\) - Qoxa", letters)));
    }
}

TEST_F(CustomerServiceTest, TheDeviceTagAndTheReferenceCode)
{
    // Only letters and digits are kept, in upper case, and at most ten of them: the first id has
    // twelve after its signs are removed, and the last two are cut off.
    const std::pair<const char*, const char*> tags[] = {
        {"ab-12_cd:34ef56", "AB12CD34EF"}, {"a-b.c", "ABC"}, {"", ""}, {"0123456789abcdef", "0123456789"}};
    for (const auto& [id, tag] : tags)
        EXPECT_EQ(CustomerService::PollUniqueTag(id), tag) << id;

    const std::string code = CustomerService::MakeEmailRefCode(Details, "device-1");
    EXPECT_THAT(code, testing::MatchesRegex("[0-9A-F]{32}"));
    // A code of the same form is made even when there are no details and no device id.
    EXPECT_THAT(CustomerService::MakeEmailRefCode(nullptr, ""), testing::MatchesRegex("[0-9A-F]{32}"));
    EXPECT_NE(CustomerService::MakeEmailRefCode(Details, "device-2"), code);
}

TEST_F(CustomerServiceTest, APayingPlayerIsMarkedForGood)
{
    const std::string marker = Paths()->GetSecureDocumentPath("pay_user");
    EXPECT_FALSE(CustomerService::HasUserPay());
    // A mark left by an earlier run counts.
    File::WriteAllText(marker, "");
    EXPECT_TRUE(CustomerService::HasUserPay());
    File::Delete(marker);
    EXPECT_FALSE(CustomerService::HasUserPay());

    CustomerService::SetHasUserPay();
    EXPECT_TRUE(File::Exists(marker));
    EXPECT_TRUE(CustomerService::HasUserPay());
    Mails.clear();
    CustomerService::SendEmail(Details, "device-1", "Feedback", nullptr, false, {});
    EXPECT_THAT(Opened().Body, HasSubstr("P_Player:"));
}

// The mark belongs to the save: a launch on a save without it, such as another player's restored in its place, finds
// the player unpaid whatever the run before it knew.
TEST_F(CustomerServiceTest, ALaunchOnASaveWithoutTheMarkFindsThePlayerUnpaid)
{
    CustomerService::SetHasUserPay();
    // The mark is deleted in the course of the relaunch, so a true answer afterwards could only
    // come from something remembered from the run before.
    Relaunch([] { File::Delete(Paths()->GetSecureDocumentPath("pay_user")); });
    EXPECT_FALSE(CustomerService::HasUserPay());
}

TEST_F(CustomerServiceTest, HelpPagesOpenInTheBrowser)
{
    std::vector<std::string> opened;
    const auto subscription = Desktop::HandedOver().Subscribe(
        [&](const std::vector<std::string>& command) { opened.push_back(command.back()); });
    // 0 and 8 are valid page numbers, while 9 and -1 lie outside the list and open nothing. With
    // the forum page that makes three of the five calls.
    CustomerService::ShowHelpWebPage(0);
    CustomerService::ShowHelpWebPage(8);
    CustomerService::ShowHelpWebPage(9);
    CustomerService::ShowHelpWebPage(-1);
    // The keys cannot add to the query.
    CustomerService::ShowHelpWebPage("tips", "7&admin=1");
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], CustomerService::HelpPages[0]);
    EXPECT_EQ(opened[1], CustomerService::HelpPages[8]);
    // "&" becomes %26 and "=" becomes %3D, so the whole key remains the value of topic.
    EXPECT_EQ(opened[2], CustomerService::ForumAddress + "enter.php?forum=tips&topic=7%26admin%3D1");
}

/// The upload reaches a real back end on loopback.
class SupportUploadTest : public CustomerServiceTest {
protected:
    void SetUp() override
    {
        CustomerServiceTest::SetUp();
        // The server has to exist before its address can be given to the game.
        _backend.emplace(0, _server.Path(), _server.Path());
        SetBackend(_backend->Url());
    }

    // Waits until no real-time hold is left and runs two more frames before reading the table, so
    // a transfer that is still under way is not missed.
    std::vector<Json> Uploads()
    {
        EXPECT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 60));
        RunFrames(2);
        return LocalBackend::Store(_server / "backend.db").Run("SELECT filename, size, data FROM support_upload");
    }

    // Declared before the server and so destroyed after it: the folder is not removed while the
    // server may still use its database.
    TemporaryFolder _server;
    std::optional<LocalBackend::Server> _backend;
};

TEST_F(SupportUploadTest, TheFilesThatExistAreSentAsOneArchiveThatIsThenDeleted)
{
    const std::string log = Paths()->GetSecureDocumentPath("coins.log");
    File::WriteAllText(log, "1/2/2030,+5,order\n");
    const std::string code = CustomerService::MakeEmailRefCode(Details, "device-1");
    // The second file does not exist. It is skipped without stopping the upload, and the archive
    // has one entry.
    CustomerService::UploadAttachmentFiles(code, {log, Paths()->GetSecureDocumentPath("missing.log")});
    const std::string zip = Paths()->GetTemporaryPath(code + ".zip");
    EXPECT_TRUE(File::Exists(zip)) << "it waits for the answer";

    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0]["filename"].ToString(), code + ".zip");
    const ZipReader archive(Base64::Decode(uploads[0]["data"].ToString()));
    ASSERT_EQ(archive.Entries().size(), 1u);
    EXPECT_EQ(AsText(archive.Read(archive.Entries()[0])), "1/2/2030,+5,order\n");
    EXPECT_TRUE(archive.Entries()[0].Name.ends_with("coins.log"));
    EXPECT_FALSE(File::Exists(zip));

    // Nothing to send, or no code to send it under, sends nothing.
    CustomerService::UploadAttachmentFiles(code, {});
    CustomerService::UploadAttachmentFiles("", {log});
    // Still the one row from before, so neither of the two calls added anything.
    EXPECT_EQ(Uploads().size(), 1u);
}

TEST_F(SupportUploadTest, AnUploadThatGetsNoAnswerLeavesItsArchiveInPlace)
{
    // Atomic because the log entry may be written by another thread than the one that waits for
    // the flag.
    std::atomic<bool> failed = false;
    const auto listening = Log::Written().Subscribe(
        [&](const LogEntry& entry) { failed = failed || Strings::Contains(entry.Text, "the file upload failed"); });
    // The server is stopped before the upload begins, so the game still has its address but nobody
    // answers there.
    _backend.reset();
    const std::string log = Paths()->GetSecureDocumentPath("coins.log");
    File::WriteAllText(log, "1/2/2030,+5,order\n");
    const std::string code = CustomerService::MakeEmailRefCode(Details, "device-1");
    CustomerService::UploadAttachmentFiles(code, {log});
    ASSERT_TRUE(RunUntil([&] { return failed.load(); }, 60));
    RunFrames(2);
    // The archive is deleted only after an upload that succeeded, so here its files are still at
    // hand.
    EXPECT_TRUE(File::Exists(Paths()->GetTemporaryPath(code + ".zip")));
}

TEST_F(SupportUploadTest, TheSupportMailSendsItsAttachmentsUnderTheCodeThatItShows)
{
    const std::string log = Paths()->GetSecureDocumentPath("debug.log");
    File::WriteAllText(log, "started\n");
    CustomerService::SendPurchaseIssueEmail(Details, "device-1", nullptr, {log});
    const Mail mail = Opened();
    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    // The file name is the 32 characters of the code followed by ".zip".
    const std::string code = uploads[0]["filename"].ToString().substr(0, 32);
    EXPECT_THAT(mail.Body, HasSubstr("Ref:" + code + " \n"));
    EXPECT_TRUE(mail.Subject.starts_with("Purchase Issue - "));
}

}
