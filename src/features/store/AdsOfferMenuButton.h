#pragma once

#include "engine/scene/Component.h"
#include "runtime/Signal.h"

namespace Ui {
class Button;
class Label;
class Picture;
class Sprite;
}

/// The offer's button on the main menu bar: lit and shaking while an offer is on, with the seconds that it stays, or
/// grey with the seconds to the next one. Shown once the offer's icon is there and no feature screen is open.
class AdsOfferMenuButton : public Component {
public:
    Handle<Ui::Button> AdsOfferButton;
    Handle<Ui::Picture> AdsOfferIcon;
    Handle<Ui::Label> AdsOfferTimerLabel;
    Handle<Ui::Sprite> AdsOfferBtnBackground;

    /// Lit: an offer is on and both its pictures are there.
    bool ActiveAdsOfferButton() const { return _activeAdsOfferButton; }
    /// The menu's answer when it last changed.
    bool AdsOfferIconReady() const { return _adsOfferIconReady; }

private:
    void OnFirstFrame() override;
    void OnDestroy() override;

    void OnShowAdsOfferChanged();
    void OnAdsOfferTimeChanged();
    void OnAdsOfferIconReadyChanged();
    void OnAdsRewardedVideoAvailbleChanged();
    /// Once the icon is there, while no feature screen is open.
    void ShowAdsOfferButton();
    void ShowIcon();

    std::vector<Subscription> _watches;
    std::string _iconPath;
    bool _activeAdsOfferButton = false;
    bool _adsOfferIconReady = false;
};
