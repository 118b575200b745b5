#pragma once

#include "data/Rows.h"
#include "runtime/ObservableList.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// One bonus of the level reached.
class VipLevelUpElementViewModel : public BaseViewModel {
public:
    VipLevelUpElementViewModel(std::string name, std::string value);

    Property<std::string> Name{this, "Name"};
    Property<std::string> Value{this, "Value"};
};

/// Congratulates the player on the VIP level after the one the status bar last showed; when she rose by several,
/// each closing opens the next.
class VIPLevelUpPanelViewModel : public BaseViewModel {
public:
    VIPLevelUpPanelViewModel();

    Ptr<DB::VIPLevelConfig> VIP_LevelConfig;
    ObservableList<Ptr<VipLevelUpElementViewModel>> VIPBonusList;
    Property<std::string> LevelUpMessage{this, "LevelUpMessage"};
    Property<std::string> VIPLevelTexturePath{this, "VIPLevelTexturePath"};
    Property<std::string> Title{this, "Title"};

    void UpdateBonusPage(const Ptr<DB::VIPLevelConfig>& config);
    void Dispose() override;

private:
    bool _isDisposed = false;
};
