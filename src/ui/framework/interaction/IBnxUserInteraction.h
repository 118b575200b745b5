#pragma once

#include "ui/framework/interaction/Alert.h"

namespace Corvane::Bindwell::Plugins::UserInteraction {

/// Modal alerts with several buttons, icons and text fields, one at a time. The game's usual alerts are those of
/// `BaseViewModel::ShowAlert`.
class IBnxUserInteraction {
public:
    using Callback = std::function<void(const Ptr<Alert>&)>;
    static constexpr const char* DefaultTemplate = "Views/UI/InteractionAlertView";

    virtual ~IBnxUserInteraction() = default;

    virtual bool IsAlertExist() const = 0;

    /// Waits for any alert that is up, and for a first screen. The callback, which may be empty, runs when the player
    /// acts.
    virtual void ShowAlert(Ptr<Alert> notification, Callback callback, std::string templatePath = DefaultTemplate) = 0;

    /// The cancel button comes first.
    void ShowAlert(std::string title, std::string content, std::string cancelButtonTitle,
                   const std::vector<std::string>& otherButtonTitles, Callback callback);
};

}
