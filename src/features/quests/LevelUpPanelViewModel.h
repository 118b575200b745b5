#pragma once

#include "data/Rows.h"
#include "runtime/ObservableList.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// A product that the new level opens.
class UnlockElementViewModel : public BaseViewModel {
public:
    std::string ProductName;
    std::string BrandName;
    /// Empty when its files are not on the device.
    std::string Thumbnail;
    /// It opens with a quest that is not done yet, rather than with the level alone.
    bool IsQuestLocked = false;
};

/// Congratulates the player on a new level: what it paid, its message and what it unlocks.
class LevelUpPanelViewModel : public BaseViewModel {
public:
    static constexpr int MaxUnlocks = 10;

    explicit LevelUpPanelViewModel(Ptr<::UserDataService> userDataService);

    void Init();
    bool DoClose() override;
    void Dispose() override;

    /// Of the level reached; empty when the game data has no row for it.
    Ptr<DB::LevelConfig> LevelConfig;
    int Level = 0;
    int RewardCoins = 0;
    int RewardGems = 0;
    ObservableList<Ptr<UnlockElementViewModel>> UnlockList;
    Property<std::string> LevelUpMessage{this, "LevelUpMessage"};

private:
    bool _released = false;
};
