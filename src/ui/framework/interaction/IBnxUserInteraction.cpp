/*
 * Builds an Alert from plain button titles and passes it to the virtual ShowAlert with the default
 * template.
 */
#include "ui/framework/interaction/IBnxUserInteraction.h"

namespace Corvane::Bindwell::Plugins::UserInteraction {

void IBnxUserInteraction::ShowAlert(std::string title, std::string content, std::string cancelButtonTitle,
                                    const std::vector<std::string>& otherButtonTitles, Callback callback)
{
    const auto alert = New<Alert>();
    alert->Title = std::move(title);
    alert->Content = std::move(content);
    alert->AlertActions.push_back({std::move(cancelButtonTitle), AlertActionStyle::Cancel});
    // These follow the cancel button, so with two titles the selected index is 0 for cancel, 1 or
    // 2 for the others.
    for (const std::string& buttonTitle : otherButtonTitles)
        alert->AlertActions.push_back({buttonTitle});
    ShowAlert(alert, std::move(callback));
}

}
