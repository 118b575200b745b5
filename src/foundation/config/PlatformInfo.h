#pragma once

#include "runtime/Enum.h"

#include <string>

namespace Vessa {

/// The identity of the application in one store.
struct PlatformInfo {
    /// What the player sees.
    std::string DisplayName;
    std::string ApplicationName;
    std::string AppId;
    /// Of the game's folders inside the data folder.
    std::string FolderName;
    std::string NotificationSenderId;
};

/// The settings of the support mail.
struct EmailInfo {
    std::string DearPerson;
    std::string Email;
    std::string IssueEmail;
    std::string SendContent;
    bool WithDebugInfo = true;
    std::string ExtraTitle;
};

namespace VessaPlatform {
/// Its names go into the recurring events' requests.
enum class Platform { Auto, vantor, ios, android, kindle };

inline const EnumInfo& DescribeEnum(Platform)
{
    static const EnumInfo info("Platform", "auto, vantor, ios, android, kindle", {0, 1, 2, 3, 4}, false);
    return info;
}

constexpr Platform GetCurrentPlatform()
{
    return Platform::android;
}
}

}
