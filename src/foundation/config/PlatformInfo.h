#pragma once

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
enum class Platform { Auto, vantor, ios, android, kindle };

constexpr Platform GetCurrentPlatform()
{
    return Platform::android;
}
}

}
