#pragma once

#include "features/store/AdsOfferService.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// The reward of the offer on the main menu, and the button that plays its video. The reward is granted once the video
/// has been watched to its end; a currency then closes the panel into its collect popup.
class AdsOfferPanelViewModel : public BaseViewModel {
public:
    using OfferType = Korrin::Services::AdsOfferService::OfferType;

    Property<std::string> RewardName{this, "RewardName"};
    Property<std::string> Description{this, "Description"};
    Property<int> RewardAmount{this, "RewardAmount"};
    /// The picture's path in the downloaded files.
    Property<std::string> RewardTexture{this, "RewardTexture"};
    Property<OfferType> Type{this, "Type"};
    /// "coin", "gem", "ticket", or empty for an offer of no currency.
    Property<std::string> IconSpriteName{this, "IconSpriteName"};
    /// The panel closes because a currency was granted and its collect popup is queued.
    bool CloseWithCurrencyCollectPopup = false;
    Command ShowVideoAdsCommand{this, &AdsOfferPanelViewModel::OnShowVideoAdsCommand};

    void Init();
    /// The offer has run out.
    void ForceQuit() { DoClose(); }
    void Dispose() override;

private:
    void OnShowVideoAdsCommand();
    void OnAdsOffered();
    void Grant();
    void EarnCurrency();
    void SpeedUpSlot();
    void BoostUp(bool tips);

    bool _wasShowingCustomers = false;
};
