// TODO: not built yet
#include "ui/mainmenu/MainMenuViewModel.h"

// Without the main menu no panel opens: each counts as closed at once, so its callback runs inside the call.

namespace {

void Closed(const MainMenuViewModel::Action& callback)
{
    if (callback)
        callback();
}

}

void MainMenuViewModel::ShowMysteryPanel(int /*setId*/, Action closeCallBack)
{
    Closed(closeCallBack);
}

void MainMenuViewModel::ShowUnlockPopup(const std::string& /*name*/, const std::string& /*thumbnail*/,
                                        const std::string& /*description*/, bool /*canOrder*/, bool /*canWear*/,
                                        Action cb)
{
    Closed(cb);
}

void MainMenuViewModel::ShowRequirementNotMetPopup(Action cb)
{
    Closed(cb);
}

void MainMenuViewModel::ShowContestIndicatorPopup() {}

void MainMenuViewModel::ShowBuyCapacityPopup(int /*furnitureTypeId*/, Action cb)
{
    Closed(cb);
}

void MainMenuViewModel::ShowIapPanel(CurrencyType /*currency*/, int /*requiredAmount*/, Action callback)
{
    Closed(callback);
}

void MainMenuViewModel::ShowFullScreenLoadingPanel(LoadType /*loadType*/, int /*id*/, Action callBack,
                                                   const std::string& /*userFurnitureMetaStr*/)
{
    Closed(callBack);
}

/// Nobody confirms an alert that is not shown.
void MainMenuViewModel::HackShowAlert(Ptr<Alert> /*alert*/, Action /*confirm*/, Action cancel)
{
    Closed(cancel);
}
