#pragma once

#include "data/Rows.h"
#include "runtime/ObservableList.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

class VIPPanelViewModel;

/// One bonus of a VIP level, as its row shows it.
class VIPBonusElementViewModel : public BaseViewModel {
public:
    VIPBonusElementViewModel(std::string name, std::string value, bool unlocked);

    Property<std::string> Name{this, "Name"};
    Property<std::string> Value{this, "Value"};
    /// Of a level that the player has reached.
    bool Unlocked = false;
};

/// The bonuses of a level, in the order both VIP panels list them, with the names given: the bundle's first, when the
/// level has reward contents, then one for each perk above 0.
struct VIPBonusNames {
    std::string FasterOrderTime, IAPCurrencyBought, CleanupBonus, DesignPrice, RackTableCapacityPrices, LookItemPrices,
        SoldBonus, QuestReward_XP, TileWallPrices, FurniturePrices, UserExtraMaxKeys, ExtraGachaPick, FasterAssist,
        MoreAssist;
};
std::vector<std::pair<std::string, std::string>> VIPBonusRows(const Ptr<DB::VIPLevelConfig>& config,
                                                              const VIPBonusNames& names);

/// One level's tab.
class VIPLevelElementViewModel : public BaseViewModel {
public:
    VIPLevelElementViewModel(Ptr<DB::VIPLevelConfig> config, const Ptr<VIPPanelViewModel>& panel);

    const Ptr<DB::VIPLevelConfig> VIPLevelConfig;
    Property<bool> IsSelected{this, "IsSelected"};
    /// The level of the player, whose name is marked.
    Property<bool> IsPlayersLevel{this, "IsPlayersLevel"};
    Command SelectCommand{this, &VIPLevelElementViewModel::DoSelect};
    Command LockAlertCommand{this, &VIPLevelElementViewModel::DoLockAlert};

    void DoSelect();
    void DoLockAlert();

private:
    WeakPtr<VIPPanelViewModel> _panel;
};

/// The VIP levels: the player's level and points towards the next, a tab for each level, and the bonus page of the
/// selected one. Levels that are not in the game yet answer with an alert and lead to the level the points reach.
class VIPPanelViewModel : public BaseViewModel {
public:
    VIPPanelViewModel();

    /// What a panel opens on: a level (the player's own when none), and whether its tabs scroll to it.
    struct Params {
        Ptr<DB::VIPLevelConfig> Level;
        bool Jump = false;
    };

    /// The level whose page the open panel shows; null after every panel has gone. Openers pass the level in
    /// `Params`; one set here before a panel opens without a level still presets it.
    static inline Ptr<DB::VIPLevelConfig> SelectedVIPLevelConfig;
    /// Asks the next panel to scroll its tabs to the preset level, once, as `Params::Jump` does.
    static inline bool CanJump = false;

    ObservableList<Ptr<VIPLevelElementViewModel>> VIPLevelList;
    ObservableList<Ptr<VIPBonusElementViewModel>> VIPBonusList;
    Ptr<DB::VIPLevelConfig> CurrentVIPLevelConfig;
    Property<bool> Islocked{this, "Islocked"};
    Property<std::string> RequiredPoint{this, "RequiredPoint"};
    Property<std::string> VIPLevelTexturePath{this, "VIPLevelTexturePath"};
    /// Of the selected level: its name, the points that reach it, and which page layout it takes.
    Property<std::string> SelectedLevelName{this, "SelectedLevelName"};
    Property<std::string> RequiredPointsToLevel{this, "RequiredPointsToLevel"};
    Property<bool> ShowVip0Layout{this, "ShowVip0Layout"};
    Property<bool> ShowVipLayout{this, "ShowVipLayout"};
    Property<bool> ShowComingSoon{this, "ShowComingSoon"};
    /// The tab to bring into view.
    Property<int> ScrollToIndex{this, "ScrollToIndex", -1};
    float VipPtBarProgress = 0;
    Command GoToStoreCommand{this, &VIPPanelViewModel::DoGoToStore};

    void Init(Params params);
    /// Opens a panel on the level, and tells the game that a VIP panel shows until it closes.
    static void Open(Params params);
    void OnLevelClicked(const Ptr<DB::VIPLevelConfig>& config);
    void UpdateBonusPage(const Ptr<DB::VIPLevelConfig>& config);
    void JumpToLevel(int vipLevel);
    /// After a level that is not in the game yet was chosen: the level that the points reach.
    void GotoHighestUnlocked();
    void DoGoToStore();
    bool DoClose() override;
    void Dispose() override;

    /// The order screen's close-up product hides while a VIP panel is open.
    static void ShowOrderCloseUp(bool show);

private:
    /// The level's name, the points that reach it, its layout and its tab, also for a level not in the game yet.
    void ShowLevel(const DB::VIPLevelConfig& config);

    bool _wasShowingCustomers = false;
    bool _gotoStore = false;
    bool _isDisposed = false;
};
