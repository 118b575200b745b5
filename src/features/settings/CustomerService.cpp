/*
 * Composes support mails and uploads their attachments. The mail functions for the various topics
 * differ in category, address and attachments, and pass through Send to SendEmail. It makes a
 * reference code, starts the upload of the attachments under that code, and hands recipient,
 * subject and body to the desktop's mail composer. A marker file in the secure document folder
 * records that the player has paid, and the mail's diagnostics show it. The rest opens help pages
 * in the browser.
 */
#include "features/settings/CustomerService.h"

#include "data/economy/GeneralConfig.h"
#include "data/economy/VIPLevelConfig.h"
#include "data/user/UserData.h"
#include "device/Desktop.h"
#include "engine/scene/Frame.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/config/PlatformInfo.h"
#include "foundation/io/StoragePath.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/formats/Digest.h"
#include "runtime/formats/Encodings.h"
#include "runtime/formats/ZipWriter.h"
#include "runtime/io/File.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"
#include "services/platform/FileUploaderWebService.h"
#include "services/platform/SystemInfo.h"

#include <cctype>

using Vessa::IO::StoragePath;

namespace Vessa::CustomerService {
namespace {

/// Whether this run has seen the marker or made it. It belongs to the data folder of the run: the next launch in the
/// process, which may open another save, asks its own marker.
bool hasUserPay = false;

const FrameHook forgetAtShutdown(FramePhase::Shutdown, [] { hasUserPay = false; });

std::string MarkerFilePath()
{
    return StoragePath::Instance()->GetSecureDocumentPath(CustomerService::MarkerFileName);
}

struct PlayerFacts {
    int Level = 0;
    int VipLevel = 0;
    int VipPoints = 0;
    std::string DbVersion;
};

/// What the diagnostics say of the player; all zero before a save is open.
PlayerFacts Player()
{
    PlayerFacts facts;
    const auto player = ::UserDataService::Instance();
    if (!player || !player->UserData())
        return facts;
    const auto user = player->UserData();
    facts.Level = user->UserLevel;
    facts.VipLevel = user->UserVIP_Level;
    facts.VipPoints = user->UserVIP_Pt;
    facts.DbVersion = player->GetGeneralConfigValue(DB::GeneralConfigType::app_db_version);
    return facts;
}

// Comes from the level's configuration, whereas Player() reads the level in the user's row. It is
// zero without a player, an open save or a configuration.
int CurrentVipLevel()
{
    const auto player = ::UserDataService::Instance();
    if (!player || !player->UserData())
        return 0;
    const auto config = player->CurrentVIPLevelConfig();
    return config ? config->VipLevel : 0;
}

void Send(const Ptr<ApplicationDetails>& details, const std::string& deviceUniqueId, const std::string& category,
          const EmailInfo* info, bool useIssueEmail, const std::vector<std::string>& attachments)
{
    CustomerService::SendEmail(details, deviceUniqueId, category, info, useIssueEmail, attachments);
}

}

// The flag spares the disk lookup once SetHasUserPay has run. A marker found here is not
// remembered, so until then each call looks at the disk.
bool CustomerService::HasUserPay()
{
    return hasUserPay || File::Exists(MarkerFilePath());
}

void CustomerService::SetHasUserPay()
{
    if (hasUserPay)
        return;
    // The file is empty because its existence is all that counts. An existing one is left alone.
    if (const std::string marker = MarkerFilePath(); !File::Exists(marker))
        File::WriteAllText(marker, "");
    // Raised last, once the marker is on disk, since a raised flag makes later calls return
    // without writing.
    hasUserPay = true;
}

std::string CustomerService::PollUniqueTag()
{
    return PollUniqueTag(Vessa::SystemInfo::DeviceUniqueIdentifier());
}

// Keeps the first ten letters and digits in upper case and skips the rest: "ab-12:cd34ef56" gives
// "AB12CD34EF". An identifier with fewer gives a shorter tag, and an empty one an empty tag.
std::string CustomerService::PollUniqueTag(std::string_view deviceUniqueId)
{
    std::string tag;
    for (const char c : deviceUniqueId) {
        if (tag.size() == 10)
            break;
        // The character functions are undefined for negative values other than EOF, which a plain
        // char can hold, hence the casts.
        if (std::isalnum(static_cast<unsigned char>(c)) != 0)
            tag += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return tag;
}

void CustomerService::SendEmail(const Ptr<ApplicationDetails>& details, const std::string& deviceUniqueId,
                                const std::string& category, const EmailInfo* info, bool useIssueEmail,
                                const std::vector<std::string>& attachments)
{
    if (!details)
        return;
    // The caller's mail settings replace those of the application as a whole; a field left empty
    // there gets the defaults below, not the application's value.
    const EmailInfo& mail = info ? *info : details->EmailInfo;
    std::string recipient = useIssueEmail ? mail.IssueEmail : mail.Email;
    if (recipient.empty())
        recipient = DefaultSupportEmail;
    std::string subject = category + " - " + details->DisplayName();
    if (!mail.ExtraTitle.empty())
        subject += mail.ExtraTitle;
    const std::string greeting = mail.DearPerson.empty() ? "Hi Taliko,\n" : "Hi " + mail.DearPerson + ",\n";
    const std::string opening = mail.SendContent.empty() ? "I need help with this:\n\n\n\n\n\n" : mail.SendContent;

    // One code serves both as the archive's name and as the Ref line of the mail, which is how a
    // mail is matched to its attachments. Making it twice could give two different codes, since
    // the time is part of it.
    const std::string refCode = MakeEmailRefCode(details, deviceUniqueId);
    UploadAttachmentFiles(refCode, attachments);

    const PlayerFacts player = Player();
    const std::string lines[] = {
        "--------DO NOT DELETE!--------",
        fmt::format("UTC Time:{}", Clock::UtcNow().ToString()),
        fmt::format("Game:{}", details->DisplayName()),
        fmt::format("Version:{}-{}", details->ApplicationVersion, player.DbVersion),
        fmt::format("{}Player:{}", HasUserPay() ? "P_" : "F_", details->ApplicationFullName()),
        fmt::format("U_Level:{}", player.Level),
        fmt::format("V_Level:{}", player.VipLevel),
        fmt::format("V_point:{}", player.VipPoints),
        fmt::format("Category:{}", category),
        "Language: ???",
        fmt::format("Device:{} ({}) {}", deviceUniqueId, PollUniqueTag(), Vessa::SystemInfo::DeviceModel()),
        fmt::format("OS:{}", Vessa::SystemInfo::OperatingSystem()),
        fmt::format("Ref:{}", refCode),
        "--------DO NOT DELETE!--------",
    };
    std::string body = greeting + opening;
    // Without the diagnostics the mail carries no Ref line either, though the attachments have
    // been uploaded under the code.
    if (mail.WithDebugInfo) {
        for (const std::string& line : lines)
            body += AddNextLine(line);
    }
    Desktop::ComposeEmail(recipient, subject, body);
}

void CustomerService::SendPurchaseIssueEmail(const Ptr<ApplicationDetails>& details, const std::string& deviceUniqueId,
                                             const EmailInfo* info, const std::vector<std::string>& attachments)
{
    Send(details, deviceUniqueId, "Purchase Issue", info, true, attachments);
}

void CustomerService::SendNetworkIssueEmail(const Ptr<ApplicationDetails>& details, const std::string& deviceUniqueId,
                                            const EmailInfo* info, const std::vector<std::string>& attachments)
{
    Send(details, deviceUniqueId, "Network Issue", info, true, attachments);
}

void CustomerService::SendFeedbackIssueEmail(const Ptr<ApplicationDetails>& details, const std::string& deviceUniqueId,
                                             const EmailInfo* info, const std::vector<std::string>& attachments)
{
    Send(details, deviceUniqueId, "Feedback / Issue", info, true, attachments);
}

void CustomerService::SendFeedbackEmail(const Ptr<ApplicationDetails>& details, const std::string& deviceUniqueId,
                                        const EmailInfo* info)
{
    // Goes to the general address rather than the one for issues, and takes no attachments.
    Send(details, deviceUniqueId, "Feedback", info, false, {});
}

void CustomerService::SendOtherSuggestionsEmail(const Ptr<ApplicationDetails>& details,
                                                const std::string& deviceUniqueId, const EmailInfo* info,
                                                const std::vector<std::string>& attachments)
{
    // The prefix tells a player with a VIP level from one without. Six digits follow, drawn one at
    // a time so that leading zeros are kept, as in "Support Request (VKK042917)".
    std::string code = CurrentVipLevel() > 0 ? "VKK" : "YUT";
    for (int digit = 0; digit < 6; ++digit)
        code += static_cast<char>('0' + Random::Shared().Next(10));
    Send(details, deviceUniqueId, "Support Request (" + code + ")", info, true, attachments);
}

void CustomerService::SendContestMetaDataEmail(const std::string& meta)
{
    // The recipient is left empty for the sender to fill in.
    Desktop::ComposeEmail("", "Contest Metadata", meta);
}

void CustomerService::SendPatchEmail(const std::string& title, const std::string& content,
                                     const std::vector<std::string>& addresses)
{
    Desktop::ComposeEmail(Strings::Join(",", addresses), title, content);
}

// Hashes the application, the device and the current time into 32 upper-case hexadecimal digits,
// two for each of the 16 bytes of an MD5 digest. The time lets two mails from the same device have
// different codes. Without details their two parts are empty, and a code still comes out.
std::string CustomerService::MakeEmailRefCode(const Ptr<ApplicationDetails>& details, const std::string& deviceUniqueId)
{
    const std::string text =
        fmt::format("{} {} {} {}", details ? details->AppId() : "", details ? details->ApplicationFullName() : "",
                    deviceUniqueId, Clock::Now().ToString());
    return Hex::Encode(Digest::Md5(AsBytes(text)), Hex::Case::Upper);
}

// Packs the files into a temporary archive and sends it as Base64 text. The request reports
// through callbacks, so the mail does not wait for the result or learn of a failure.
void CustomerService::UploadAttachmentFiles(const std::string& refCode, const std::vector<std::string>& paths)
{
    if (paths.empty() || refCode.empty())
        return;
    const std::string fileName = refCode + ".zip";
    const std::string zipPath = StoragePath::Instance()->GetTemporaryPath(fileName);
    Log::Info("zipping files: {}", zipPath);
    ZipWriter archive;
    for (const std::string& path : paths) {
        // A missing log or a save that was never made is simply left out.
        if (!File::Exists(path))
            continue;
        // Leading slashes are dropped to make the entry names relative: "/data/logs/a.txt" becomes
        // "data/logs/a.txt". Keeping the folders lets files of the same name from different places
        // stay apart.
        std::string name = path;
        while (name.starts_with('/'))
            name.erase(0, 1);
        archive.AddFile(std::move(name), path);
    }
    archive.Save(zipPath);

    // The whole archive is held in memory, and its Base64 text is a third larger: 3 MB of archive
    // make 4 MB of text.
    const Bytes bytes = File::ReadAllBytes(zipPath);
    if (bytes.empty()) {
        Log::Error("zip file is empty");
        return;
    }
    Log::Info("start uploading");
    // The path is captured by value, because this runs from the upload's callback, when the
    // function's own variables may be gone.
    const auto cleanUp = [zipPath] {
        Log::Info("clean up zip");
        if (File::Exists(zipPath))
            File::Delete(zipPath);
    };
    const auto request = CustomService::FileUploaderWebService().ActionUploadFile(
        Base64::Encode(bytes), fileName,
        [cleanUp](const Net::Protocol::JsonResponse& response, Net::Datamodel::DataModelRequest&) {
            Log::Info("upload callback");
            if (const Json& data = response.GetJsonData(); data.IsTable()) {
                const Json* error = data.Find("error");
                Log::Info("file uploaded: {}, {} bytes (error msg: {})", data["filename"].ToString(),
                          data["size"].ToString(), error ? error->ToString() : "no error");
            } else {
                Log::Error("unknown file upload problem");
            }
            // The archive is removed after an answer of either kind, also when the server reports
            // an error.
            cleanUp();
        });
    // Offline, or while the server cannot be reached, the upload fails without anything being wrong with the game: a
    // warning, not an error. With no answer the archive stays where it is; the temporary folder is emptied at the next
    // start.
    request->ErrorHandler = [](const std::vector<Error>& errors) {
        Log::Warning("the file upload failed: {}", errors.empty() ? "" : errors.front().what());
    };
    // Committed only after the error handler is in place, so that a failure finds it.
    request->Commit();
}

// Puts a space before the line break as well: "Game:X" becomes "Game:X \n".
std::string CustomerService::AddNextLine(std::string_view text)
{
    return fmt::format("{} {}", text, "\n");
}

void CustomerService::ShowHelpWebPage(int index)
{
    // An index outside the list is ignored. The size is cast to int to keep the comparison signed.
    if (index < 0 || index >= static_cast<int>(HelpPages.size()))
        return;
    Desktop::OpenUrl(HelpPages.at(index));
}

void CustomerService::ShowHelpWebPage(const std::string& forumKey, const std::string& topicKey)
{
    // The keys are encoded so that a character such as & or a space in one cannot split or break
    // the query: "a&b" is sent as "a%26b".
    Desktop::OpenUrl(fmt::format("{}enter.php?forum={}&topic={}", ForumAddress, PercentEncoding::Encode(forumKey),
                                 PercentEncoding::Encode(topicKey)));
}

}
