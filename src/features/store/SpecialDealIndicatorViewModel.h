#pragma once

#include "ui/framework/viewmodels/BaseViewModel.h"

namespace Korrin::Services {
class QoxaSpecialDeal;
class SpecialDealService;
}

/// The main menu's button for the top running special deal: its icon and countdown; a tap opens the deal popup.
class SpecialDealIndicatorViewModel : public BaseViewModel {
public:
    SpecialDealIndicatorViewModel();

    Property<std::string> SpecialDealIconTextureName{this, "SpecialDealIconTextureName"};
    Property<double> RemainingTime{this, "RemainingTime"};
    Property<bool> IsShow{this, "IsShow"};
    /// The top deal is the one for new players.
    Property<bool> IsNuxDeal{this, "IsNuxDeal"};
    Command ShowSpecialDealCommand{this, &SpecialDealIndicatorViewModel::ShowSpecialDeal};

    void Init();
    /// True on the plain main menu, with no tab page open.
    void OnCanShowChanged(bool canShow);
    bool DoClose() override;
    void Dispose() override;

    /// The deal of id 1 is the one for new players.
    static constexpr int NuxDealId = 1;

private:
    Ptr<Korrin::Services::SpecialDealService> Deals() const;
    void OnActiveDealsChanged();
    void LoadTopDeal();
    void UpdateTime();
    void Tick();
    void ShowSpecialDeal();

    Ptr<Korrin::Services::QoxaSpecialDeal> _currentDeal;
    bool _isSubscribed = false;
    bool _isDisposed = false;
};
