#pragma once

#include "foundation/config/PlatformInfo.h"
#include "runtime/Enum.h"
#include "runtime/Ptr.h"

enum class ApplicationSkin { E0_VessaQoxa, E1_Weltmar, E2_VessaYuzen };
DESCRIBE_ENUM(ApplicationSkin, E0_VessaQoxa, E1_Weltmar, E2_VessaYuzen)

namespace Vessa {

/// The names, versions and ids of one skin of the game. The application delegate registers the records and chooses
/// the skin before anything else starts; after that nothing changes, and any thread may read them.
class ApplicationDetails : public Object {
public:
    std::string SkinName;
    int ProjectSkinId = 0;
    std::string AppCode;
    std::string ApplicationVersion;
    std::string BuildVersion;
    int BundleVersionCode = 1;
    std::string AlbumName;
    std::string CompanyName;
    Vessa::EmailInfo EmailInfo;
    Vessa::PlatformInfo IosInfo;
    Vessa::PlatformInfo AndroidInfo{.FolderName = "Qoxa"};
    Vessa::PlatformInfo AmazonInfo;

    const Vessa::PlatformInfo& PlatformInfo() const { return AndroidInfo; }
    const std::string& DisplayName() const { return PlatformInfo().DisplayName; }
    const std::string& AppId() const { return PlatformInfo().AppId; }
    const std::string& ApplicationName() const { return PlatformInfo().ApplicationName; }
    const std::string& FolderName() const { return PlatformInfo().FolderName; }
    const std::string& NotificationSenderId() const { return PlatformInfo().NotificationSenderId; }
    const std::string& Email() const { return EmailInfo.Email; }
    const std::string& IssueEmail() const { return EmailInfo.IssueEmail; }
    std::string ApplicationFullName() const { return ApplicationName() + "-" + ApplicationVersion; }

    /// At least three numbers; a part that is no number counts as 0.
    std::vector<int> GetApplicationVersion() const { return GetApplicationVersion(ApplicationVersion); }
    static std::vector<int> GetApplicationVersion(std::string_view version);

    /// Adding a skin twice, and getting one that was not added, throw KeyError.
    static bool Has(ApplicationSkin skin);
    static void Add(ApplicationSkin skin, Ptr<ApplicationDetails> details);
    static Ptr<ApplicationDetails> Get(ApplicationSkin skin);

    static inline ApplicationSkin CurrentSkin = ApplicationSkin::E0_VessaQoxa;
    static Ptr<ApplicationDetails> CurrentDetails() { return Get(CurrentSkin); }
};

}
