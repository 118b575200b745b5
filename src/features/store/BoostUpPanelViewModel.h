#pragma once

#include "ui/framework/viewmodels/BaseViewModel.h"

/// Sells the two timed boosts of the shop, bigger tips and faster sales, for gems or for a video. A boost that runs
/// already is extended by one more period, and the panel runs its time up to the new value.
class BoostUpPanelViewModel : public BaseViewModel {
public:
    enum class BoostMode { TipsBoost, SoldOutBoost };
    struct Params {
        BoostMode Mode = BoostMode::SoldOutBoost;
    };

    Property<std::string> Title{this, "Title"};
    Property<std::string> BoostDescription{this, "BoostDescription"};
    Property<std::string> BoostGemActionText{this, "BoostGemActionText"};
    Property<std::string> BoostGemAmountText{this, "BoostGemAmountText"};
    /// The boost of the mode runs, so buying extends it.
    Property<bool> IsExtentMode{this, "IsExtentMode"};
    /// Where the run-up of the remaining time starts; -1 for none.
    Property<float> FakeRemainingTime{this, "FakeRemainingTime", -1};
    Property<bool> IsBoostTipsMode{this, "IsBoostTipsMode"};
    BoostMode CurrentPanelBoostMode = BoostMode::SoldOutBoost;

    Command BoostByGemCommand{this, &BoostUpPanelViewModel::BoostByGem};
    Command ShowVideoAdsCommand{this, &BoostUpPanelViewModel::ShowVideoAds};

    void Init(Params parameters);
    void ChangeToTipsBoostMode();
    void ChangeToSoldOutBoostMode();
    bool DoClose() override;
    void Dispose() override;

private:
    void SetMode(BoostMode mode);
    void BoostByGem();
    void ShowVideoAds();
    void OnBoostedUp(int boostType);
    void AddTipsBoosterTime();
    void AddSoldOutBoosterTime();
};
