#pragma once

// TODO: not built yet

#include "ui/framework/viewmodels/BaseViewModel.h"
#include "ui/mainmenu/ChangeStateMessage.h"

class DressupViewModel : public BaseViewModel {
public:
    enum class Tab { Fashion, VipShop };
    Tab SelectedTab = Tab::Fashion;
    void OnSocialPanelOpenned() {}
    void OnEnter() {}
    void OnLeave() {}
    void ShowStaff(const Korrin::Services::ChangeToDressUpStateParameter&) {}
    void ShowMannequin(const Korrin::Services::ChangeToDressUpStateParameter&) {}
    void ShowContestWithStaff(const Ptr<Korrin::Services::QoxaCharacter>&, int /*contestId*/, bool /*selectDefault*/,
                              bool /*showContestTip*/)
    {
    }
};
