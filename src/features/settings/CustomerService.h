#pragma once

#include "runtime/Ptr.h"

#include <array>
#include <string>
#include <vector>

namespace Vessa {
class ApplicationDetails;
struct EmailInfo;
}

namespace Vessa::CustomerService {

/// Writing to our support: a prepared mail that carries the player's level, device and a reference code, and under
/// the same code an archive of the save, the logs and the preferences sent to the back end, so that support can match
/// the two. Also the help pages, the mark of a player who ever paid and the short device tag of the polls.
/// Main thread only; the upload's answer comes back there.
class CustomerService {
public:
    CustomerService() = delete;

    // Ours to set.
    static inline std::string DefaultSupportEmail = "support@qoxa.game";
    /// The first is our support site; the others are the forums of our other games.
    static inline std::array<std::string, 9> HelpPages = {
        "https://qoxa.game/support",          "https://forum.qoxa.game/atelier",  "https://forum.qoxa.game/runway",
        "https://forum.qoxa.game/tailor",     "https://forum.qoxa.game/salon",    "https://forum.qoxa.game/bridal",
        "https://forum.qoxa.game/streetwear", "https://forum.qoxa.game/knitting", "https://forum.qoxa.game/cafe",
    };
    static inline std::string ForumAddress = "https://forum.qoxa.game/";
    static constexpr auto MarkerFileName = "pay_user";

    /// Whether the player ever paid, on this installation. A launch learns it again from the data folder's marker.
    static bool HasUserPay();
    static void SetHasUserPay();
    /// The device id's letters and digits, at most ten, in upper case.
    static std::string PollUniqueTag();
    static std::string PollUniqueTag(std::string_view deviceUniqueId);

    /// Opens the support mail. Without details nothing happens; without `info` the details' own settings serve.
    static void SendEmail(const Ptr<ApplicationDetails>& details, const std::string& deviceUniqueId,
                          const std::string& category, const EmailInfo* info, bool useIssueEmail,
                          const std::vector<std::string>& attachments);
    static void SendPurchaseIssueEmail(const Ptr<ApplicationDetails>& details, const std::string& deviceUniqueId,
                                       const EmailInfo* info, const std::vector<std::string>& attachments);
    static void SendNetworkIssueEmail(const Ptr<ApplicationDetails>& details, const std::string& deviceUniqueId,
                                      const EmailInfo* info, const std::vector<std::string>& attachments);
    static void SendFeedbackIssueEmail(const Ptr<ApplicationDetails>& details, const std::string& deviceUniqueId,
                                       const EmailInfo* info, const std::vector<std::string>& attachments);
    static void SendFeedbackEmail(const Ptr<ApplicationDetails>& details, const std::string& deviceUniqueId,
                                  const EmailInfo* info);
    /// Its subject carries a request code that tells a VIP player apart.
    static void SendOtherSuggestionsEmail(const Ptr<ApplicationDetails>& details, const std::string& deviceUniqueId,
                                          const EmailInfo* info, const std::vector<std::string>& attachments);
    static void SendContestMetaDataEmail(const std::string& meta);
    static void SendPatchEmail(const std::string& title, const std::string& content,
                               const std::vector<std::string>& addresses);

    /// 32 upper-case hexadecimal digits, different at every moment.
    static std::string MakeEmailRefCode(const Ptr<ApplicationDetails>& details, const std::string& deviceUniqueId);
    /// Packs the files that exist into "<refCode>.zip" in the temporary folder and sends it to the back end; the
    /// archive is deleted when the back end has answered.
    static void UploadAttachmentFiles(const std::string& refCode, const std::vector<std::string>& paths);
    static std::string AddNextLine(std::string_view text);

    /// Any index but 0 to 8 does nothing.
    static void ShowHelpWebPage(int index);
    static void ShowHelpWebPage(const std::string& forumKey, const std::string& topicKey);
};

}
